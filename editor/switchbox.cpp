// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
#include "editor/switchbox.h"

#include "editor/texts.h"

namespace
{

using kelmora::settings::SwitchState;

SwitchState stateOf(Qt::CheckState check)
{
    switch (check) {
    case Qt::Checked:
        return SwitchState::Set;
    case Qt::PartiallyChecked:
        return SwitchState::Greyed;
    case Qt::Unchecked:
        break;
    }
    return SwitchState::Clear;
}

} // namespace

SwitchBox::SwitchBox(QWidget* parent) : QCheckBox(parent)
{
    setTristate(true);
    // Qt 6.7 renamed the signal; this is the only place that knows.
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
    connect(this, &QCheckBox::checkStateChanged, this, [this](Qt::CheckState check) {
        const SwitchState state = stateOf(check);
#else
    connect(this, &QCheckBox::stateChanged, this, [this](int check) {
        const SwitchState state = stateOf(static_cast<Qt::CheckState>(check));
#endif
        if (state != SwitchState::Greyed) {
            setAccessibleDescription({});
        }
        emit switchStateChanged(state);
    });
}

SwitchBox::SwitchState SwitchBox::state() const
{
    return stateOf(checkState());
}

void SwitchBox::setFileState(SwitchState state, std::uint8_t fileByte)
{
    setAccessibleDescription(fileByte > 2 ? texts::fileByte.arg(fileByte) : QString());
    setCheckState(state == SwitchState::Set      ? Qt::Checked
                  : state == SwitchState::Greyed ? Qt::PartiallyChecked
                                                 : Qt::Unchecked);
}

void SwitchBox::nextCheckState()
{
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}
