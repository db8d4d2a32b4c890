"""Source text with comments (and, if asked, string literals) blanked, line numbers kept."""
import re

_RAW_STRING_START = re.compile(r'(?:u8|[uUL])?R"([^()\\\s]{0,16})\(')


def blank(text, keep_strings=False):
    """Comments become spaces; string literals become "" unless keep_strings. Newlines stay."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        two = text[i:i + 2]
        if two == "//":
            end = text.find("\n", i)
            end = n if end < 0 else end
            out.append(" " * (end - i))
            i = end
        elif two == "/*":
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append(_only_newlines(text[i:end]))
            i = end
        elif c in "uULR" and not _word_before(text, i) and _RAW_STRING_START.match(text, i):
            i = _raw_string(text, i, out, keep_strings)
        elif c in "\"`" or (c == "'" and not _word_before(text, i)):
            i = _quoted(text, i, out, keep_strings)
        else:
            out.append(c)
            i += 1
    return "".join(out)


def _word_before(text, i):
    # In 1'000 the quote separates digits; in fooR"( the R ends a name.
    return i > 0 and (text[i - 1].isalnum() or text[i - 1] == "_")


def _only_newlines(chunk):
    return "".join(ch if ch == "\n" else " " for ch in chunk)


def _quoted(text, i, out, keep_strings):
    quote, j, n = text[i], i + 1, len(text)
    while j < n and text[j] != quote:
        if text[j] == "\\":
            j += 1
        elif text[j] == "\n" and quote != "`":
            break  # an unterminated literal ends with its line
        j += 1
    end = j + 1 if j < n and text[j] == quote else j
    out.append(text[i:end] if keep_strings else _emptied(text[i:end], quote))
    return end


def _emptied(literal, quote):
    return quote + "\n" * literal.count("\n") + quote


def _raw_string(text, i, out, keep_strings):
    match = _RAW_STRING_START.match(text, i)
    closing = ")" + match.group(1) + '"'
    end = text.find(closing, match.end())
    end = len(text) if end < 0 else end + len(closing)
    out.append(text[i:end] if keep_strings else _emptied(text[i:end], '"'))
    return end
