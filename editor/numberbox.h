// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// A text box for a number: the user's full-width characters become ASCII,
// and the typing limit binds only the user.
//
// A Chinese input method in full-width mode gives ０-９, ．, －, ＋ and the
// ideographic space for the digit, point, sign and space keys. The box takes
// them as the ASCII characters they stand for the moment they come in, so it
// shows the number that a save stores: "１００" becomes "100". Other scripts'
// digits stay as they are and, like letters, read as no number.
//
// QLineEdit's maxLength also cuts text that the program puts in, but a value
// read from the file must be shown whole even when it is longer than the
// box's limit (a shadow level of 12 in a one-character box). Here the limit is
// enforced on the user's edits only, however they come (typing, pasting,
// dropping text, input methods; with the focus or without): they stop at the
// limit, and a longer text can be shortened but not lengthened. The texts the
// form gives the boxes are set before their limits, so they are whole too.
// Both rules work on what an edit inserts: the limit counts the characters
// after the change to ASCII, and text put in by the program (setProgramText)
// is left as it is.
//
// A drag that carries files is not for the box: it goes on to the window,
// which opens a dropped file.
#pragma once

#include <QLineEdit>
#include <QString>

// The full-width forms of ASCII (U+FF01..U+FF5E) and the ideographic space
// (U+3000) as the ASCII characters they stand for; every other character as
// it is.
QString fromFullWidth(QString text);

class NumberBox : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(int typingLimit READ typingLimit WRITE setTypingLimit)

public:
    explicit NumberBox(QWidget* parent = nullptr);

    int typingLimit() const { return typingLimit_; }
    void setTypingLimit(int limit) { typingLimit_ = limit; }

    // Replaces the whole text, however long; the user's limit does not apply.
    void setProgramText(const QString& text);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    friend class TypingLimit;
    bool limitsEdit(QString& input, int& cursor) const;

    int typingLimit_ = 0; // 0: no limit
    bool settingProgramText_ = false;
    QString lastText_;
};
