/*
 * Checks which kind of box a message with sound puts up, and that the alarm player holds the sound
 * while that box is shown and nothing afterwards. A scripted backend takes the place of the real
 * message window and notes the player's file at the moment a box is requested. The test points the
 * sounds folder at a temporary one where a wave file exists for sound 1 but not for sound 2, and
 * puts the folder and the former backend back at the end.
 */
#include "shell/main/MessageWithSound.h"

#include "core/startup/Globals.h"
#include "core/startup/SettingsFiles.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

namespace
{

// Notes which sound file the alarm player held while each box was up.
class SoundWatchingBackend : public ScriptedMessageBackend
{
public:
    MessageAnswer show(const MessageRequest& request) override
    {
        // Must be read before the base class answers: once the answer is returned the caller goes
        // on and may empty the player.
        soundsDuringBox << AlarmSoundFile();
        return ScriptedMessageBackend::show(request);
    }
    QStringList soundsDuringBox;
};

// A short silent wave file.
void writeWave(const QString& path)
{
    QByteArray data;
    auto put32 = [&](quint32 v) { data.append(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [&](quint16 v) { data.append(reinterpret_cast<const char*>(&v), 2); };
    const quint32 samples = 800;
    data.append("RIFF");
    // Bytes that follow this field: 36 of header plus 800 samples of 2 bytes, so 1636. The
    // integers are written in the machine's own byte order, which has to be little-endian for a
    // WAVE file.
    put32(36 + samples * 2);
    data.append("WAVEfmt ");
    put32(16);
    put16(1);
    put16(1);
    put32(8000);
    put32(16000);
    put16(2);
    put16(16);
    data.append("data");
    put32(samples * 2);
    data.append(QByteArray(int(samples * 2), '\0'));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

} // namespace

TEST(ShowMessageWithSound, PlaysWhileTheInfoBoxIsUpOrFallsBackToTheNotice)
{
    TempDir dir;
    const QString savedSounds = SoundsPath;
    SoundsPath = dir.path() + "/";
    writeWave(SoundFileName(1));
    auto backend = std::make_shared<SoundWatchingBackend>();
    const auto previous = InstallMessageBackend(backend);

    struct Case {
        const char* name;
        bool soundsOn;
        int soundNr;
        MessageKind kind;
        bool beep;
        bool playing;
    };
    const Case cases[] = {
        {"file present", true, 1, MessageKind::Info, false, true},
        {"file missing", true, 2, MessageKind::Notice, true, false},
        {"sounds off", false, 1, MessageKind::Notice, true, false},
    };
    for (const Case& c : cases) {
        backend->clear();
        backend->soundsDuringBox.clear();
        SoundsEnabled = c.soundsOn;
        ShowMessageWithSound(QStringLiteral("Termin fällig"), c.soundNr);
        ASSERT_EQ(backend->count(), 1) << c.name;
        EXPECT_EQ(backend->last().text, QStringLiteral("Termin fällig")) << c.name;
        EXPECT_EQ(backend->last().kind, c.kind) << c.name;
        EXPECT_EQ(backend->last().beep, c.beep) << c.name;
        EXPECT_EQ(backend->soundsDuringBox.value(0), c.playing ? SoundFileName(1) : QString()) << c.name;
        // Holds for the playing case too: the sound must have ended by the time the call returns.
        EXPECT_TRUE(AlarmSoundFile().isEmpty()) << c.name;
    }

    SoundsEnabled = true;
    InstallMessageBackend(previous);
    SoundsPath = savedSounds;
}
