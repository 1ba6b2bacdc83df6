#pragma once

class TF_TuloMain;

// The main window's menu "Datensicherung" (BackupRestore): backups, restores, transport medium,
// vault, purging, FTP access and reorganisation. Visible only with the view right of function 48.
void BuildDatensicherungMenu(TF_TuloMain& window);

void Bu_SaveClick();
void BU_RestoreClick();
void BU_ExportClick();
void BU_ImportClick();
void DatenbankenFtpUpClick();
void DatenbankenFtpDnClick();
