// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
#include "switchbox.h"

SwitchBox::SwitchBox(QWidget* parent) : QCheckBox(parent)
{
    setTristate(true);
    connect(this, &QCheckBox::stateChanged, this, [this](int qtState) {
        if (qtState != Qt::PartiallyChecked) {
            setAccessibleDescription({});
        }
    });
}

int SwitchBox::state() const
{
    switch (checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    case Qt::Unchecked:
        break;
    }
    return 0;
}

void SwitchBox::setFileState(int state, std::uint8_t fileByte)
{
    setAccessibleDescription(fileByte > 2 ? tr("文件字节值 %1").arg(fileByte) : QString());
    setCheckState(state == 1 ? Qt::Checked : state == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

void SwitchBox::nextCheckState()
{
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}
