/*
 * Parses the method catalogue, a line-oriented text of `[section]` headers, `shape` declarations
 * and method signatures, into a Catalogue. Any error throws std::runtime_error prefixed
 * "methods.catalogue:<line>:". parseCatalogue reads line by line, skips blank and '#' lines, and
 * joins a shape's continuation lines. It hands shapes to parseShape and signatures to parseMethod,
 * which uses parseParam and parseKind. A shape can only include shapes declared above it, and a
 * table result can only name one declared above it. kindName and fieldKindName turn the enums back
 * into the catalogue's words.
 */
#include "Catalogue.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>
#include <stdexcept>

namespace remotegen {
namespace {

std::string trim(const std::string &s)
{
    // Only space, tab and CR count as blanks, so the CR of a CRLF file is dropped; a line of
    // blanks trims to empty.
    auto begin = s.find_first_not_of(" \t\r");
    if (begin == std::string::npos)
        return {};
    auto end = s.find_last_not_of(" \t\r");
    return s.substr(begin, end - begin + 1);
}

bool isIdentifier(const std::string &s)
{
    // ASCII identifier rule: a letter or underscore, then letters, digits or underscores; the
    // empty string is rejected.
    if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_'))
        return false;
    return std::all_of(
        s.begin(), s.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// Never returns, so the switch in parseParam can put fail() in a case with no break and never
// reach the next case.
[[noreturn]] void fail(int line, const std::string &what)
{
    throw std::runtime_error("methods.catalogue:" + std::to_string(line) + ": " + what);
}

void parseKind(const std::string &word, Param &param, int line)
{
    static const std::pair<const char *, Kind> kinds[] = {
        { "text", Kind::Text },
        { "integer", Kind::Integer },
        { "int64", Kind::Int64 },
        { "real", Kind::Real },
        { "date", Kind::Date },
        { "boolean", Kind::Boolean },
        { "table", Kind::Table },
        { "stream", Kind::Stream },
        { "json", Kind::Json },
        { "callback", Kind::Callback },
        { "none", Kind::None },
    };
    for (const auto &[name, kind] : kinds) {
        if (word == name) {
            param.kind = kind;
            return;
        }
    }
    // Any other identifier of at least two characters starting with 'T' is a transfer class, e.g.
    // "TCustomer" gives Kind::Object with className "TCustomer"; a bare "T" falls through to the
    // error.
    if (word.size() > 1 && word[0] == 'T' && isIdentifier(word)) {
        param.kind = Kind::Object;
        param.className = word;
        return;
    }
    fail(line, "unknown kind '" + word + "'");
}

Param parseParam(const std::string &text, int line)
{
    Param param;
    std::string rest = trim(text);
    // The prefix needs the trailing space, so "out Count: integer" marks an output, while a
    // parameter named "outer" is left alone.
    if (rest.rfind("out ", 0) == 0) {
        param.out = true;
        rest = trim(rest.substr(4));
    }
    auto colon = rest.find(':');
    if (colon == std::string::npos)
        fail(line, "parameter '" + rest + "' has no kind");
    param.name = trim(rest.substr(0, colon));
    if (!isIdentifier(param.name))
        fail(line, "bad parameter name '" + param.name + "'");
    // Names the generated code uses for its own locals.
    static const std::set<std::string> reserved = { "call", "result", "proxy", "p", "r" };
    if (reserved.count(param.name))
        fail(line, "parameter name '" + param.name + "' is reserved by the generated code");
    parseKind(trim(rest.substr(colon + 1)), param, line);
    // Kind rules for parameters: none is never allowed, table, stream and json only as results,
    // and callback or object only as inputs.
    switch (param.kind) {
    case Kind::None: fail(line, "parameter '" + param.name + "' cannot be of kind none");
    case Kind::Table:
    case Kind::Stream:
    case Kind::Json:
        fail(line, "parameter '" + param.name + "': tables, streams and JSON travel only as results");
    case Kind::Callback:
    case Kind::Object:
        if (param.out)
            fail(line, "parameter '" + param.name + "': only scalar kinds can be output parameters");
        break;
    default: break;
    }
    return param;
}

Method parseMethod(const std::string &text, int line)
{
    Method method;
    method.line = line;
    auto open = text.find('(');
    // The last ')' closes the list, so nothing in the result text after it can contain ')'.
    auto close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open)
        fail(line, "expected Name(parameters): result");
    method.name = trim(text.substr(0, open));
    if (!isIdentifier(method.name))
        fail(line, "bad method name '" + method.name + "'");

    std::string params = trim(text.substr(open + 1, close - open - 1));
    std::set<std::string> names;
    if (!params.empty()) {
        std::stringstream in(params);
        std::string piece;
        // Parameters are separated by ';'; an empty piece such as in "a: text;;b: text" fails in
        // parseParam with "has no kind".
        while (std::getline(in, piece, ';')) {
            Param p = parseParam(piece, line);
            // The per-method name set rejects a second parameter with the same exact-case name.
            if (!names.insert(p.name).second)
                fail(line, "parameter '" + p.name + "' declared twice");
            method.params.push_back(std::move(p));
        }
    }

    std::string tail = trim(text.substr(close + 1));
    if (tail.empty() || tail[0] != ':')
        fail(line, "expected ': result' after the parameters");
    method.result.name = "ReturnParameter";
    std::string result = trim(tail.substr(1));
    // A table result names its shape: "table Stock".
    if (result.rfind("table ", 0) == 0) {
        method.shape = trim(result.substr(6));
        result = "table";
    }
    parseKind(result, method.result, line);
    if (method.result.kind == Kind::Callback)
        fail(line, "a callback cannot be a result");
    if (method.result.kind == Kind::Table && method.shape.empty())
        fail(line, "a table result names its shape: ': table ShapeName'");
    return method;
}

// Column types differ from parameter kinds: "datetime" instead of "date", and "bytes" instead of
// stream, table, json, callback, object or none.
FieldKind parseFieldKind(const std::string &word, int line)
{
    static const std::pair<const char *, FieldKind> kinds[] = {
        { "text", FieldKind::Text },
        { "integer", FieldKind::Integer },
        { "int64", FieldKind::Int64 },
        { "real", FieldKind::Real },
        { "datetime", FieldKind::DateTime },
        { "boolean", FieldKind::Boolean },
        { "bytes", FieldKind::Bytes },
    };
    for (const auto &[name, kind] : kinds) {
        if (word == name)
            return kind;
    }
    fail(line, "unknown column type '" + word + "'");
}

// Linear search by exact name; the returned pointer points into the vector and is used before
// anything is appended to it.
const Shape *findShape(const std::vector<Shape> &shapes, const std::string &name)
{
    for (const Shape &s : shapes) {
        if (s.name == name)
            return &s;
    }
    return nullptr;
}

// "shape Name(FIELD: type; "Field name": type; EarlierShape; ...)": an earlier shape's name
// stands for all of its columns at that place.
Shape parseShape(const std::string &text, int line, const std::vector<Shape> &earlier)
{
    Shape shape;
    shape.line = line;
    const auto open = text.find('(');
    // The whole text, already joined across lines by parseCatalogue, must end in ')'.
    if (open == std::string::npos || text.back() != ')')
        fail(line, "expected shape Name(COLUMN: type; ...)");
    // Offset 6 skips the "shape " prefix that parseCatalogue checked.
    shape.name = trim(text.substr(6, open - 6));
    if (!isIdentifier(shape.name))
        fail(line, "bad shape name '" + shape.name + "'");
    if (findShape(earlier, shape.name))
        fail(line, "shape '" + shape.name + "' declared twice");
    std::set<std::string> names;
    auto add = [&](Column column) {
        if (!names.insert(column.name).second)
            fail(line, "column '" + column.name + "' appears twice in shape " + shape.name);
        shape.columns.push_back(std::move(column));
    };
    // Takes the text between the first '(' and the final ')', then splits it on ';'.
    std::stringstream in(text.substr(open + 1, text.size() - open - 2));
    std::string piece;
    while (std::getline(in, piece, ';')) {
        piece = trim(piece);
        const auto colon = piece.find(':');
        if (colon == std::string::npos) {
            // A piece with no colon is an earlier shape's name. Its columns are copied in at this
            // position, and a clash with this shape's own columns fails in add().
            const Shape *base = findShape(earlier, piece);
            if (!base)
                fail(line, "'" + piece + "' is neither a column nor an earlier shape");
            for (const Column &c : base->columns)
                add(c);
            continue;
        }
        Column column;
        column.name = trim(piece.substr(0, colon));
        // A quoted name such as "Döviz Tutar" loses its quotes and skips the identifier check;
        // unquoted names must be identifiers.
        if (column.name.size() >= 2 && column.name.front() == '"' && column.name.back() == '"')
            column.name = column.name.substr(1, column.name.size() - 2);
        else if (!isIdentifier(column.name))
            fail(line, "bad column name '" + column.name + "' (quote names that are not identifiers)");
        // Catches a name that became empty or still holds a quote or backslash after the quotes
        // were stripped, e.g. `""`.
        if (column.name.empty() || column.name.find_first_of("\"\\") != std::string::npos)
            fail(line, "bad column name '" + column.name + "'");
        column.kind = parseFieldKind(trim(piece.substr(colon + 1)), line);
        add(std::move(column));
    }
    // "shape X()" gives no pieces at all and ends here.
    if (shape.columns.empty())
        fail(line, "shape " + shape.name + " has no columns");
    return shape;
}

} // namespace

Catalogue parseCatalogue(const std::string &text)
{
    Catalogue catalogue;
    std::set<std::string> seen;
    std::stringstream in(text);
    std::string raw;
    // One-based count of physical lines, so error messages point at the file line even inside a
    // multi-line shape.
    int line = 0;
    std::string section;
    while (std::getline(in, raw)) {
        ++line;
        std::string s = trim(raw);
        if (s.empty() || s[0] == '#')
            continue;
        if (s.front() == '[') {
            if (s.back() != ']')
                fail(line, "unterminated section");
            section = trim(s.substr(1, s.size() - 2));
            // Sections are pushed each time a header appears, so a repeated header appears twice
            // in sections.
            catalogue.sections.push_back(section);
            continue;
        }
        // Shapes as well as methods must come after a section header.
        if (section.empty())
            fail(line, "method before the first [section]");
        if (s.rfind("shape ", 0) == 0) {
            // A shape may run over several lines, up to its closing parenthesis.
            const int first = line;
            // Continuation lines are appended with a space and skip blank and '#' lines; running
            // out of input reports the shape's first line.
            while (s.back() != ')') {
                if (!std::getline(in, raw))
                    fail(first, "unterminated shape");
                ++line;
                const std::string more = trim(raw);
                if (!more.empty() && more[0] != '#')
                    s += " " + more;
            }
            // Passing only the shapes parsed so far is what limits a shape to including earlier
            // shapes. The new shape is appended after parseShape returns, so its pointers into the
            // vector stay valid.
            catalogue.shapes.push_back(parseShape(s, first, catalogue.shapes));
            continue;
        }
        Method m = parseMethod(s, line);
        m.section = section;
        if (!m.shape.empty() && !findShape(catalogue.shapes, m.shape))
            fail(line, "unknown shape '" + m.shape + "' (declare it above the method)");
        std::string lower = m.name;
        // Lowercasing makes "Echo" and "ECHO" collide as duplicates.
        std::transform(
            lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        // Command texts are matched without regard to case, so names must differ in more than case.
        if (!seen.insert(lower).second)
            fail(line, "method '" + m.name + "' declared twice");
        catalogue.methods.push_back(std::move(m));
    }
    // An empty catalogue has no offending line, so this message carries no line number.
    if (catalogue.methods.empty())
        throw std::runtime_error("methods.catalogue: no methods");
    return catalogue;
}

const char *fieldKindName(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Text: return "text";
    case FieldKind::Integer: return "integer";
    case FieldKind::Int64: return "int64";
    case FieldKind::Real: return "real";
    case FieldKind::DateTime: return "datetime";
    case FieldKind::Boolean: return "boolean";
    case FieldKind::Bytes: return "bytes";
    }
    // Reached only for a value outside the listed enumerators.
    return "?";
}

const char *kindName(Kind kind)
{
    switch (kind) {
    case Kind::Text: return "text";
    case Kind::Integer: return "integer";
    case Kind::Int64: return "int64";
    case Kind::Real: return "real";
    case Kind::Date: return "date";
    case Kind::Boolean: return "boolean";
    case Kind::Table: return "table";
    case Kind::Stream: return "stream";
    case Kind::Json: return "json";
    case Kind::Callback: return "callback";
    case Kind::Object: return "object";
    case Kind::None: return "none";
    }
    return "?";
}

} // namespace remotegen
