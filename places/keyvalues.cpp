// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
#include "places/keyvalues.h"

#include <optional>

namespace kelmora::places
{

namespace
{

// One forward pass over the text: read() keeps the block and key state, while the helpers only
// move pos_ on.
class Reader
{
public:
    explicit Reader(const QByteArray& text) : text_(text) {}

    void read(const KeyValueVisitor& visit)
    {
        QList<QByteArray> blocks; // keys of the open blocks, outermost first
        // A key waiting for its value or block. In "a" { "b" "c" } the brace moves a into blocks,
        // then b waits until c arrives and visit gets ({a}, b, c).
        std::optional<QByteArray> key;
        for (;;) {
            skipBlanksAndComments();
            if (pos_ >= text_.size()) {
                break;
            }
            const char c = text_[pos_];
            if (c == '{') {
                ++pos_;
                if (!key) {
                    break;
                }
                blocks << *key;
                key.reset();
            } else if (c == '}') {
                ++pos_;
                // A close is valid only with a block open and no key left waiting.
                if (key || blocks.isEmpty()) {
                    break;
                }
                blocks.removeLast();
            } else {
                const std::optional<QByteArray> token = readString();
                if (!token) {
                    break;
                }
                // Tested before the token can count as a key: after "k" "v" the key is already
                // reset, so the mark would otherwise become the next key and shift every pair
                // after it.
                if (token->startsWith('[') && token->endsWith(']')) {
                    continue; // a platform condition after a value
                }
                if (!key) {
                    key = token;
                    continue;
                }
                visit(blocks, *key, *token);
                key.reset();
            }
        }
    }

private:
    void skipBlanksAndComments()
    {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
                ++pos_;
            } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/') {
                const qsizetype end = text_.indexOf('\n', pos_);
                // A comment on an unterminated last line runs to the end of the text.
                pos_ = end < 0 ? text_.size() : end + 1;
            } else {
                return;
            }
        }
    }

    // A quoted string with \\ \" \n \t escapes, or a bare word; nothing for a
    // string that the text ends inside.
    std::optional<QByteArray> readString()
    {
        QByteArray out;
        // read() calls this only with pos_ inside the text and on no blank or brace, so a bare
        // word takes at least one byte and the loop in read() always advances.
        if (text_[pos_] != '"') {
            while (pos_ < text_.size()) {
                const char c = text_[pos_];
                if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '{' || c == '}' ||
                    c == '"') {
                    break;
                }
                out += c;
                ++pos_;
            }
            return out;
        }
        ++pos_;
        while (pos_ < text_.size()) {
            const char c = text_[pos_++];
            if (c == '"') {
                return out;
            }
            // A backslash as the very last byte is kept as it is; the loop then ends without a
            // closing quote and the string is dropped.
            if (c != '\\' || pos_ >= text_.size()) {
                out += c;
                continue;
            }
            const char escaped = text_[pos_++];
            out += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
        }
        return std::nullopt;
    }

    // Held by reference, so the text must outlive the Reader; readKeyValues uses it up within one
    // call.
    const QByteArray& text_;
    qsizetype pos_ = 0;
};

} // namespace

void readKeyValues(const QByteArray& text, const KeyValueVisitor& visit)
{
    Reader(text).read(visit);
}

} // namespace kelmora::places
