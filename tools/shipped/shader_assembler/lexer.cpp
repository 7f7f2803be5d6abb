/*
 * Turns shader source text into a flat token vector in one forward pass. tokenize builds a Lexer,
 * and run calls step until the offset reaches the end. Each step either skips blanks and comments
 * or emits one token whose text is a view into the source. The byte offset and the line/column
 * position move together only through advance, so each token records where it began. Faults throw
 * AssemblyError at the current position, or at the opening of an unclosed block comment.
 */
#include "lexer.h"

#include <cctype>

namespace d3d8asm {
namespace {

// The casts to unsigned char keep bytes above 127 from reaching the <cctype> functions as negative
// values when char is signed.
bool isIdentifierStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool isIdentifierChar(char c) { return isIdentifierStart(c) || std::isdigit(static_cast<unsigned char>(c)); }
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

class Lexer {
public:
    explicit Lexer(std::string_view source) : source_(source) {}

    std::vector<Token> run() {
        while (offset_ < source_.size()) step();
        return std::move(tokens_);
    }

private:
    // Returns '\0' past the end, so lookahead such as at(offset_ + 1) needs no bounds check; '\0'
    // is no digit, letter or symbol, so every scan stops there.
    char at(size_t offset) const { return offset < source_.size() ? source_[offset] : '\0'; }

    // Steps one character at a time so that a newline inside a consumed span (a multi-line block
    // comment) still moves to the next line at column 1; source_[offset_] is unchecked, so count
    // must not run past the end.
    void advance(size_t count) {
        for (size_t i = 0; i < count; ++i) {
            if (source_[offset_] == '\n') {
                ++position_.line;
                position_.column = 1;
            } else {
                ++position_.column;
            }
            ++offset_;
        }
    }

    // The token takes the position before advance moves it, so position is that of the token's
    // first character.
    void emit(TokenKind kind, size_t length) {
        tokens_.push_back({kind, source_.substr(offset_, length), position_});
        advance(length);
    }

    void step() {
        const char c = at(offset_);
        // A line break is kept as a token, not skipped, because the parser splits statements on
        // it; '\r' is a blank below, so "\r\n" gives one Newline.
        if (c == '\n') return emit(TokenKind::Newline, 1);
        if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') return advance(1);
        // The comment tests come before the symbol switch, so a '/' that starts no comment falls
        // through to the error; '-' and '+' are always separate tokens, never part of a number.
        if (c == ';' || (c == '/' && at(offset_ + 1) == '/')) return skipLineComment();
        if (c == '/' && at(offset_ + 1) == '*') return skipBlockComment();
        if (isIdentifierStart(c)) return emit(TokenKind::Identifier, identifierLength());
        if (isDigit(c)) return emit(TokenKind::Number, numberLength());
        switch (c) {
            case ',': return emit(TokenKind::Comma, 1);
            case '.': return emit(TokenKind::Dot, 1);
            case '+': return emit(TokenKind::Plus, 1);
            case '-': return emit(TokenKind::Minus, 1);
            case '[': return emit(TokenKind::LeftBracket, 1);
            case ']': return emit(TokenKind::RightBracket, 1);
            default: break;
        }
        const bool printable = std::isprint(static_cast<unsigned char>(c)) != 0;
        throw AssemblyError(position_, printable ? "unexpected character '" + std::string(1, c) + "'"
                                                 : "unexpected byte in source text");
    }

    // Stops on the newline without consuming it, so the next step still emits the Newline that
    // ends the statement.
    void skipLineComment() {
        while (offset_ < source_.size() && source_[offset_] != '\n') advance(1);
    }

    // Line breaks inside the comment are eaten by advance and emit no Newline, so a block comment
    // spanning lines joins them into one statement.
    void skipBlockComment() {
        const SourcePosition start = position_;
        advance(2);
        while (offset_ < source_.size()) {
            if (source_[offset_] == '*' && at(offset_ + 1) == '/') return advance(2);
            advance(1);
        }
        throw AssemblyError(start, "unterminated '/*' comment");
    }

    size_t identifierLength() const {
        size_t end = offset_;
        while (end < source_.size() && isIdentifierChar(source_[end])) ++end;
        return end - offset_;
    }

    // A float suffix 'f' at `offset`: the letter alone, not the start of a word.
    bool floatSuffixAt(size_t offset) const {
        // "2f" and "2F" end in a suffix; in "2fx" the 'f' is followed by a letter, so it starts an
        // identifier instead.
        return (at(offset) == 'f' || at(offset) == 'F') && !isIdentifierChar(at(offset + 1));
    }

    // Digits; a fraction ("1.5", or a bare point as in "1." and "1.f"); an
    // exponent; a float suffix 'f' ("0.5f", "2f"). A point followed by a
    // letter is not taken: "1.x" is a number and a swizzle.
    size_t numberLength() const {
        size_t end = offset_;
        while (isDigit(at(end))) ++end;
        // "1.5" gives length 3, and "1." at the end gives 2 ('\0' is no identifier char). "1.f"
        // takes the point, and the suffix then makes 3. "1.x" stops at 1, leaving Dot and
        // Identifier "x" for a swizzle.
        if (at(end) == '.' && (isDigit(at(end + 1)) || !isIdentifierChar(at(end + 1)) || floatSuffixAt(end + 1))) {
            ++end;
            while (isDigit(at(end))) ++end;
        }
        // An exponent is taken only with at least one digit after the optional sign: "1e+5" gives
        // 4, while "1e+" gives Number "1", then Identifier "e" and Plus.
        if (at(end) == 'e' || at(end) == 'E') {
            size_t exponent = end + 1;
            if (at(exponent) == '+' || at(exponent) == '-') ++exponent;
            if (isDigit(at(exponent))) {
                end = exponent;
                while (isDigit(at(end))) ++end;
            }
        }
        if (floatSuffixAt(end)) ++end;
        return end - offset_;
    }

    std::string_view source_;
    size_t offset_ = 0;
    SourcePosition position_;
    std::vector<Token> tokens_;
};

}  // namespace

std::vector<Token> tokenize(std::string_view source) { return Lexer(source).run(); }

}  // namespace d3d8asm
