// The commands that act on the selected row or open a dialog.
#pragma once

void OnAbout();
void OnDeleteDirectory();
void OnCompressDirectory();
void OnFilerProgram();
void OnDriveInfo();
void OnLaunchFiler();
void OnOtherOptions();
void OnEndSound();
void OnCopyFullPath();
void OnCopyCurrent();
void OnCopyTree();
void OnFont();
void OnDisplaySettings();
void OnHelp();
void OnWorkDirectory();
