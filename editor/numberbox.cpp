// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
#include "editor/numberbox.h"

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

QString fromFullWidth(QString text)
{
    // Unicode marks these characters <wide> with the ASCII one as their
    // compatibility form; the other <wide> ones (U+FF5F, U+FF60, U+FFE0..
    // U+FFE6) have no ASCII form and stay.
    for (QChar& c : text) {
        if (c.decompositionTag() == QChar::Wide) {
            const QString narrow = c.decomposition();
            if (narrow.size() == 1 && narrow[0].unicode() < 0x80) {
                c = narrow[0];
            }
        }
    }
    return text;
}

// Decides a change from lastText_ to input. The characters that the change
// inserts become ASCII where they are full-width, and are cut so that the
// text grows no longer than the limit, or than it already was; an insertion
// with no room left is refused. Qt sets a text changed here as a new text,
// which starts the box's undo history anew; input that needs no change keeps
// it.
bool NumberBox::limitsEdit(QString& input, int& cursor) const
{
    // Text put in by the program is taken whole and as it is.
    if (settingProgramText_) {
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
    // One UTF-16 unit for one: the lengths and the cursor stay.
    const QString entered = fromFullWidth(input.mid(prefix, inserted));

    // No limit: the resolution boxes, and every box while the form sets its
    // texts, before their limits.
    const qsizetype allowed =
        typingLimit_ > 0 ? std::max<qsizetype>(typingLimit_, lastText_.size()) : input.size();
    if (input.size() <= allowed) {
        input.replace(prefix, inserted, entered);
        return true;
    }
    const qsizetype room = std::max<qsizetype>(0, allowed - (input.size() - inserted));
    if (room == 0 && removed == 0) {
        return false;
    }
    input = input.left(prefix) + entered.left(room) + input.right(suffix);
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
