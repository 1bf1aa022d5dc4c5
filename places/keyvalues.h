// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// KeyValues text, as Steam writes its library list and its app manifests:
// quoted or bare strings, { } blocks, // comments, [$CONDITION] marks after
// a value. Bytes in, keys and values out; nothing here touches a file.
#pragma once

#include <QByteArray>
#include <QList>

#include <functional>

namespace kelmora::places
{

// Called for each key with a string value, with the keys of the blocks
// around it, outermost first.
using KeyValueVisitor = std::function<void(const QList<QByteArray>& blocks, const QByteArray& key,
                                           const QByteArray& value)>;

// Hands every key with a string value to visit, in text order. Reading stops
// where the text stops making sense (a string the text ends inside, a block
// without a key, a stray close); what came before it has been handed on.
// Quoted strings take the escapes \\ \" \n \t.
void readKeyValues(const QByteArray& text, const KeyValueVisitor& visit);

} // namespace kelmora::places
