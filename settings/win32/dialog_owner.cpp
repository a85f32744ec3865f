/*
 * Opens a dialog modally from its template and hands the procedure its owner's address.
 */
#include "settings/win32/dialog_owner.h"

INT_PTR RunOwnedDialog(const DialogOwner& owner, int id, DLGPROC procedure) {
    return DialogBoxParamA(owner.instance, MAKEINTRESOURCEA(id), owner.window, procedure,
                           reinterpret_cast<LPARAM>(&owner));
}
