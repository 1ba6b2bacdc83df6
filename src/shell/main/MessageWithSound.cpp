/*
 * Shows a message with or without an alarm sound. The sound is bound to the lifetime of an
 * AlarmPlayer, which also records the open file for AlarmSoundFile.
 */
#include "shell/main/MessageWithSound.h"

#include "core/base/Common.h"
#include "core/startup/SettingsFiles.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

bool SoundsEnabled = true;

namespace
{

QString openSoundFile;

// Plays one sound file for as long as it lives; silent when the machine has no audio output.
class AlarmPlayer
{
public:
    explicit AlarmPlayer(const QString& file)
    {
        // Recorded before the check for a device, so the name is reported even when nothing can be
        // heard.
        openSoundFile = file;
        if (QMediaDevices::audioOutputs().isEmpty())
            return;
        effect_.setSource(QUrl::fromLocalFile(file));
        effect_.play();
    }
    ~AlarmPlayer()
    {
        effect_.stop();
        openSoundFile.clear();
    }
    AlarmPlayer(const AlarmPlayer&) = delete;
    AlarmPlayer& operator=(const AlarmPlayer&) = delete;

private:
    QSoundEffect effect_;
};

} // namespace

void ShowMessageWithSound(const QString& text, int soundNr)
{
    if (!SoundsEnabled || !SoundFileAvailable(soundNr)) {
        ShowNoticeBox(text);
        return;
    }
    // Needs a name: an unnamed object would be destroyed, and the sound stopped, before the box
    // opens.
    const AlarmPlayer player(SoundFileName(soundNr));
    ShowInfoBox(text);
}

QString AlarmSoundFile()
{
    return openSoundFile;
}
