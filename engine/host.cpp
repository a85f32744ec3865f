/*
 * Defines the platform table pointers, null until a front end or test sets them.
 */
#include "engine/host.h"

const MessagePump* Pump = nullptr;
const DriveQueries* Drives = nullptr;
const LocaleRules* Locale = nullptr;
const WindowSteps* Window = nullptr;
