// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
#include "numberbox.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QValidator>

#include <algorithm>

// Runs on every change of the text, however it came about.
class TypingLimit : public QValidator
{
public:
    explicit TypingLimit(NumberBox* box) : QValidator(box), box_(box) {}

    State validate(QString& input, int& cursor) const override
    {
        return box_->limitsEdit(input, cursor) ? Acceptable : Invalid;
    }

private:
    NumberBox* box_;
};

NumberBox::NumberBox(QWidget* parent) : QLineEdit(parent)
{
    setValidator(new TypingLimit(this));
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { lastText_ = text; });
}

void NumberBox::setProgramText(const QString& text)
{
    settingProgramText_ = true;
    setText(text);
    settingProgramText_ = false;
}

// Decides a change from lastText_ to input. The characters that the change
// inserts are cut so that the text grows no longer than the limit, or than it
// already was; an insertion with no room left is refused.
bool NumberBox::limitsEdit(QString& input, int& cursor) const
{
    // Text is put in by the program through setProgramText, and by the form
    // before the limit is set.
    if (typingLimit_ <= 0 || settingProgramText_) {
        return true;
    }
    const qsizetype allowed = std::max<qsizetype>(typingLimit_, lastText_.size());
    if (input.size() <= allowed) {
        return true;
    }
    const qsizetype common = std::min(input.size(), lastText_.size());
    qsizetype prefix = 0;
    while (prefix < common && input[prefix] == lastText_[prefix]) {
        ++prefix;
    }
    qsizetype suffix = 0;
    while (suffix < common - prefix &&
           input[input.size() - 1 - suffix] == lastText_[lastText_.size() - 1 - suffix]) {
        ++suffix;
    }
    const qsizetype inserted = input.size() - prefix - suffix;
    const qsizetype removed = lastText_.size() - prefix - suffix;
    const qsizetype room = std::max<qsizetype>(0, allowed - (input.size() - inserted));
    if (room == 0 && removed == 0) {
        return false;
    }
    input = input.left(prefix) + input.mid(prefix, room) + input.right(suffix);
    cursor = static_cast<int>(prefix + room);
    return true;
}

namespace
{
bool carriesFiles(const QDropEvent* event)
{
    return event->mimeData() && event->mimeData()->hasUrls();
}
} // namespace

void NumberBox::dragEnterEvent(QDragEnterEvent* event)
{
    if (carriesFiles(event)) {
        event->ignore(); // on to the window
        return;
    }
    QLineEdit::dragEnterEvent(event);
}

void NumberBox::dragMoveEvent(QDragMoveEvent* event)
{
    if (carriesFiles(event)) {
        event->ignore();
        return;
    }
    QLineEdit::dragMoveEvent(event);
}

void NumberBox::dropEvent(QDropEvent* event)
{
    if (carriesFiles(event)) {
        event->ignore();
        return;
    }
    QLineEdit::dropEvent(event);
}
