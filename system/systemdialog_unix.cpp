// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
#include "system/systemdialog.h"

namespace kelmora::system
{

// X11 and Wayland desktops have no dialog for programs to call directly: Qt's
// own serves there.
SystemFileChoice chooseFileWithSystemDialog(const QString&, const QString&, const QString&,
                                            const QString&, quintptr, const QList<DialogPlace>&)
{
    return {};
}

} // namespace kelmora::system
