// Control ids of the drive-information dialog 151.
#pragma once

#define IDC_DRIVELIST 1000
