/*
 * Reads a form's layout text into a tree of LayoutObject values. The Parser pulls tokens one at a
 * time from the Lexer and descends recursively, one ParseObject call per object, deciding each
 * step from the current token alone. It checks only the grammar; whether a class, property or
 * handler exists is left to the code that uses the tree. The first error ends the reading with an
 * Exception carrying the resource name and the line, so no partial tree is returned.
 */
#include "LayoutReader.h"

#include "runtime/Exception.h"
#include "runtime/Unicode.h"

#include <limits>

namespace tw {

AnsiString LayoutError(std::string_view resourceName, int line, std::string_view what) {
    AnsiString message(resourceName);
    if (line > 0) message += ", line " + std::to_string(line);
    message += ": ";
    message += what;
    return message;
}

namespace {

// For a String, text holds the content with its escapes resolved; for a Number it holds the digits
// as written, for use in messages. The line is where the token starts.
struct Token {
    enum Kind { End, Name, Number, String, Punct };
    Kind kind = End;
    std::string text;
    std::int64_t number = 0;
    int line = 0;
};

bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNameChar(char c) { return IsNameStart(c) || IsDigit(c); }

// Holds views of the text and the resource name, not copies, so both must outlive it.
class Lexer {
public:
    Lexer(std::string_view text, std::string_view resource) : text_(text), resource_(resource) {
        // A UTF-8 byte order mark is skipped; it would otherwise fail as an unexpected character.
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
    }

    [[noreturn]] void Fail(int line, std::string_view what) const { throw Exception(LayoutError(resource_, line, what)); }

    Token Next() {
        SkipBlanks();
        Token t;
        t.line = line_;
        // At the end pos_ stays put, so further calls keep returning End.
        if (pos_ >= text_.size()) return t;
        const char c = text_[pos_];
        if (IsNameStart(c)) {
            const std::size_t start = pos_;
            // A dot joins the name only when a name start follows: "Font.Height" is one token,
            // while "Font." ends before the dot, which then fails as an unexpected character.
            while (pos_ < text_.size() && (IsNameChar(text_[pos_]) || (text_[pos_] == '.' && pos_ + 1 < text_.size() && IsNameStart(text_[pos_ + 1]))))
                ++pos_;
            t.kind = Token::Name;
            t.text = std::string(text_.substr(start, pos_ - start));
            return t;
        }
        if (IsDigit(c) || (c == '-' && pos_ + 1 < text_.size() && IsDigit(text_[pos_ + 1]))) {
            const std::size_t start = pos_;
            const bool negative = c == '-';
            if (negative) ++pos_;
            std::int64_t value = 0;
            while (pos_ < text_.size() && IsDigit(text_[pos_])) {
                value = value * 10 + (text_[pos_] - '0');
                // Lets 2147483648 through for now, because with a minus sign it is the smallest
                // 32-bit value; the check after the sign is applied refuses it as a positive
                // number. Testing at each digit also keeps value far from overflowing.
                if (value > std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1) Fail(line_, "the number is out of range");
                ++pos_;
            }
            // Refuses "12px" as a whole instead of splitting it into a number and a name.
            if (pos_ < text_.size() && IsNameChar(text_[pos_]))
                Fail(line_, "unexpected character after the number " + std::string(text_.substr(start, pos_ - start)));
            t.kind = Token::Number;
            t.number = negative ? -value : value;
            if (t.number > std::numeric_limits<std::int32_t>::max()) Fail(line_, "the number is out of range");
            t.text = std::string(text_.substr(start, pos_ - start));
            return t;
        }
        if (c == '"') {
            ++pos_;
            t.kind = Token::String;
            for (;;) {
                // A string has to close on its own line; a line break inside it is written \n.
                if (pos_ >= text_.size() || text_[pos_] == '\n') Fail(t.line, "the string has no closing quote");
                const char d = text_[pos_];
                if (d == '"') { ++pos_; break; }
                if (d == '\\') {
                    if (pos_ + 1 >= text_.size()) Fail(t.line, "the string has no closing quote");
                    const char e = text_[pos_ + 1];
                    if (e == '"' || e == '\\') t.text += e;
                    else if (e == 'n') t.text += '\n';
                    else if (e == 't') t.text += '\t';
                    else Fail(t.line, std::string("unknown escape \\") + e + " in a string");
                    pos_ += 2;
                    continue;
                }
                // Copies one whole UTF-8 sequence at a time. A length of 0 has to fail here, since
                // pos_ would not move and the loop would never end.
                const std::size_t n = DecodeUtf8At(text_, pos_).Length;
                if (n == 0) Fail(t.line, "the string is not valid UTF-8");
                t.text += text_.substr(pos_, n);
                pos_ += n;
            }
            return t;
        }
        if (c == '{' || c == '}' || c == ':' || c == '=' || c == '[' || c == ']' || c == '(' || c == ')' || c == ',') {
            ++pos_;
            t.kind = Token::Punct;
            t.text = std::string(1, c);
            return t;
        }
        // Only printable ASCII is quoted in the message; control characters and bytes of longer
        // sequences are not.
        if (static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F)
            Fail(line_, std::string("unexpected character '") + c + "'");
        Fail(line_, "unexpected character");
    }

private:
    void SkipBlanks() {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            // The only place that counts lines, which is enough because no token can contain a
            // line break. A comment stops before its line break so that it is counted here as
            // well.
            if (c == '\n') { ++line_; ++pos_; }
            else if (c == ' ' || c == '\t' || c == '\r') ++pos_;
            else if (c == '#') { while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_; }
            else break;
        }
    }

    std::string_view text_;
    std::string_view resource_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

std::string Describe(const Token &t) {
    switch (t.kind) {
    case Token::End: return "the end of the layout";
    case Token::String: return "a string";
    default: return "'" + t.text + "'";
    }
}

// Keeps exactly one token of lookahead in current_. The constructor already reads the first one,
// so it can raise for a bad character at the start.
class Parser {
public:
    Parser(std::string_view text, std::string_view resource) : lexer_(text, resource) { Advance(); }

    LayoutObject ParseAll() {
        if (current_.kind != Token::Name) lexer_.Fail(current_.line, "expected the form's name, found " + Describe(current_));
        std::string name = current_.text;
        const int line = current_.line;
        Advance();
        if (!IsPunct(":")) lexer_.Fail(current_.line, "expected ':' and the form's class after " + name);
        LayoutObject form = ParseObject(std::move(name), line, 0);
        // One layout describes one form; anything but blanks and comments after it is an error.
        if (current_.kind != Token::End) lexer_.Fail(current_.line, "unexpected " + Describe(current_) + " after the form's closing '}'");
        return form;
    }

private:
    void Advance() { current_ = lexer_.Next(); }
    bool IsPunct(const char *p) const { return current_.kind == Token::Punct && current_.text == p; }
    void Expect(const char *p, const std::string &context) {
        if (!IsPunct(p)) lexer_.Fail(current_.line, std::string("expected '") + p + "' " + context + ", found " + Describe(current_));
        Advance();
    }

    // At the ':' after an object's name.
    LayoutObject ParseObject(std::string name, int line, int depth) {
        // Bounds the recursion. The form is at depth 0 and its direct controls at 1, so 64 levels
        // of controls are accepted and the 65th fails.
        if (depth > 64) lexer_.Fail(line, "the controls are nested too deeply");
        LayoutObject object;
        object.name = std::move(name);
        object.line = line;
        Advance(); // ':'
        if (current_.kind != Token::Name || current_.text.find('.') != std::string::npos)
            lexer_.Fail(current_.line, "expected the class of " + object.name + ", found " + Describe(current_));
        object.className = current_.text;
        Advance();
        Expect("{", "after the class of " + object.name);
        // A missing '}' cannot loop forever: End is not a Name, so the check below raises.
        while (!IsPunct("}")) {
            if (current_.kind != Token::Name)
                lexer_.Fail(current_.line, "expected a property or a control in " + object.name + ", found " + Describe(current_));
            // Saved before Advance overwrites current_. The token after the key decides: '=' makes
            // it a property, ':' a child control.
            std::string key = current_.text;
            const int keyLine = current_.line;
            Advance();
            if (IsPunct("=")) {
                Advance();
                // Properties and children go into separate lists, each in the order of the text. A
                // property given twice is kept twice.
                object.properties.push_back({std::move(key), ParseValue(), keyLine});
            } else if (IsPunct(":")) {
                if (key.find('.') != std::string::npos) lexer_.Fail(keyLine, "a control's name cannot contain '.': " + key);
                object.children.push_back(ParseObject(std::move(key), keyLine, depth + 1));
            } else {
                lexer_.Fail(current_.line, "expected '=' or ':' after " + key + ", found " + Describe(current_));
            }
        }
        Advance(); // '}'
        return object;
    }

    // Leaves current_ on the first token after the value. An identifier is passed on as plain
    // text, without a check of its meaning.
    LayoutValue ParseValue() {
        LayoutValue value;
        switch (current_.kind) {
        case Token::Number:
            value.kind = LayoutValue::Integer;
            value.integer = current_.number;
            Advance();
            return value;
        case Token::String:
            value.kind = LayoutValue::String;
            value.text = current_.text;
            Advance();
            return value;
        case Token::Name:
            value.kind = LayoutValue::Identifier;
            value.text = current_.text;
            Advance();
            return value;
        default: break;
        }
        if (IsPunct("[")) {
            value.kind = LayoutValue::Set;
            Advance();
            // Allows the empty set "[]". After a comma a name must follow, so "[a, ]" is an error.
            if (!IsPunct("]")) {
                for (;;) {
                    if (current_.kind != Token::Name) lexer_.Fail(current_.line, "expected a name in the set, found " + Describe(current_));
                    value.items.push_back(current_.text);
                    Advance();
                    if (IsPunct("]")) break;
                    Expect(",", "between the names of a set");
                }
            }
            Advance();
            return value;
        }
        if (IsPunct("(")) {
            value.kind = LayoutValue::List;
            Advance();
            // The strings of a list simply follow one another, as in ("a" "b"); a comma between
            // them is an error. An empty list is allowed.
            while (!IsPunct(")")) {
                if (current_.kind != Token::String) lexer_.Fail(current_.line, "expected a string in the list, found " + Describe(current_));
                value.items.push_back(current_.text);
                Advance();
            }
            Advance();
            return value;
        }
        // Fail never returns, so this path needs no return value.
        lexer_.Fail(current_.line, "expected a value, found " + Describe(current_));
    }

    Lexer lexer_;
    Token current_;
};

} // namespace

LayoutObject ParseLayout(std::string_view text, std::string_view resourceName) {
    Parser parser(text, resourceName);
    return parser.ParseAll();
}

} // namespace tw
