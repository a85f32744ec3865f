// Resource and command numbers shared by the resource script and the code.
#pragma once

// Menu, accelerators, icon, bitmaps.
#define IDR_ACCEL 153
#define IDR_MENU 154
#define IDI_KESTREL 155
#define IDR_ROWMENU 158
// What the two bitmaps hold: 157 the toolbar's button strip, 145 the drive-type cells.
#define IDB_BUTTONS 157
#define IDB_DRIVETYPES 145

// Dialogs.
#define IDD_OPTIONS 148
#define IDD_PICKER 149
#define IDD_PATHSETTING 150
#define IDD_DRIVEINFO 151
#define IDD_ABOUT 152
#define IDD_DISPLAY 156
#define IDD_FONT 1543

// Child window ids of the main window.
#define IDC_MAINLIST 1
#define IDC_STATUSBAR 2
#define IDC_ERRORLIST 4
#define IDC_TOOLBAR 5
#define IDC_HEADER 6

// Commands (also the tooltip string ids).
#define CMD_EXIT 40005
#define CMD_ABOUT 40013
#define CMD_SPECIFYDIR 40044
#define CMD_ABORT 40054
#define CMD_DELETEDIR 40055
#define CMD_COMPRESSDIR 40056
#define CMD_FILERPROGRAM 40059
#define CMD_DRIVEINFO 40060
#define CMD_LAUNCHFILER 40061
#define CMD_OTHEROPTIONS 40064
#define CMD_ENDSOUND 40065
#define CMD_EXTMODE 40066
#define CMD_COPYFULLPATH 40069
#define CMD_COPYCURRENT 40070
#define CMD_FONT 40071
#define CMD_COPYTREE 40072
#define CMD_DISPLAYSETTINGS 40077
#define CMD_HELP 40078
#define CMD_WORKDIR 40079
#define CMD_ERRORDISPLAY 40080
#define CMD_DIRUP 40082
#define CMD_ASCENDING 40083
#define CMD_DESCENDING 40084
#define CMD_DIRMODE 40085
#define CMD_KEYGAP 40086
#define CMD_KEYNAME 40087
#define CMD_KEYSIZE 40088
// The row menu's own commands.
#define CMD_OPENROW 40089
#define CMD_ROWFILER 40090
#define CMD_COPYROWPATH 40091
// What grew since the last scan.
#define CMD_SHOWCHANGE 40101
#define CMD_PICKEARLIER 40102
#define CMD_CENTERDIALOG 101

// String-table messages.
#define MSG_DELETEERROR 5
#define MSG_HEAPCREATE 10
#define MSG_NOMEMORY 11
#define MSG_HEAPRELEASE 12
#define MSG_NOSELECTION 13
#define MSG_DIALOGCREATE 14
#define MSG_NOCURDIR 17
#define MSG_NOARCHIVER 18
#define MSG_ARCHIVERBUSY 19
#define MSG_NOFILE 20
#define MSG_RUNERROR 21
#define MSG_NOTIMER 22
#define MSG_NODRIVEINFO 23
#define MSG_DIRMODEFIRST 24
#define MSG_ARCHIVERERROR 25
