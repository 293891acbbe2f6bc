// Rich text as forms keep it (RTF), read into and written from a QTextDocument. Used by the rich-edit
// views, the rich-text editor and the runtime.
//
// The reader knows what such forms hold: font and colour tables, character formatting, paragraph
// alignment and indents, bullets and numbering, Unicode characters with their fallback and 8-bit
// characters in the document's code page. Unknown control words are ignored and groups marked to be
// skipped are skipped; hostile input (deep nesting, huge numbers) is bounded, never a crash.
#pragma once

#include <string>
#include <string_view>

class QTextDocument;

namespace components {

// True when the text starts like RTF ("{\rtf").
bool looksLikeRtf(std::string_view text);

// Replaces the document's content with the RTF text; text that is not RTF is taken as plain text.
void readRtf(std::string_view rtf, QTextDocument& document);

// The document as RTF (ASCII, non-ASCII characters as \u with a '?' fallback).
std::string writeRtf(const QTextDocument& document);

} // namespace components
