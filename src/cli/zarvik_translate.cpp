/*
 * zarvik-translate [FILE...]: Oracle SQL and SQL*Plus scripts in, PostgreSQL SQL out, with the
 * same translator as oracle.translate_sql and no server.  Reads standard input when no file (or
 * "-") is given; writes the translation to standard output and one line per construct found to
 * standard error, as FILE:LINE:COLUMN: construct: action.
 *
 * Scripts are cut as SQL*Plus does: a statement ends at a semicolon, a PL/SQL unit (CREATE
 * PROCEDURE, FUNCTION, PACKAGE, TRIGGER, TYPE, DECLARE and BEGIN blocks) at a line holding only
 * a slash, which also ends a statement written without semicolon.  SQL*Plus commands at the start
 * of a statement (PROMPT, SET, REM, SPOOL, ...) become comments.  Finding where statements end
 * needs only where literals, quoted identifiers and comments are, which the cutter follows; each
 * statement is then scanned and translated on its own.
 */
#include "../scan_frontend.h"
#include "../translate.h"
#include "../translate_scan.h"

#include <cctype>
#include <cerrno>
#include <csetjmp>
#include <strings.h>

/* ---- what the scanner and the translator need from their host ---- */

namespace {

const char *program = "zarvik-translate";
const char *current_file = "";
char error_message[1024];
jmp_buf *error_exit = nullptr;

} /* namespace */

void *fe_alloc(size_t size)
{
    void *p = malloc(size ? size : 1);

    if (p == nullptr)
    {
        fprintf(stderr, "%s: out of memory\n", program);
        exit(1);
    }
    return p;
}

void *fe_realloc(void *ptr, size_t size)
{
    void *p = realloc(ptr, size ? size : 1);

    if (p == nullptr)
    {
        fprintf(stderr, "%s: out of memory\n", program);
        exit(1);
    }
    return p;
}

void *tr_alloc(size_t size)
{
    return fe_alloc(size);
}

void *tr_realloc(void *ptr, size_t size)
{
    return fe_realloc(ptr, size);
}

void tr_check_interrupts()
{
}

int fe_errmsg(const char *fmt, ...)
{
    va_list args;

    va_start(args, fmt);
    vsnprintf(error_message, sizeof(error_message), fmt, args);
    va_end(args);
    return 0;
}

int fe_errposition(int position)
{
    return 0;
}

/* A scanner error ends the statement being translated: it is then written as it was. */
void fe_error_end()
{
    if (error_exit != nullptr)
        longjmp(*error_exit, 1);
    fprintf(stderr, "%s: %s: %s\n", program, current_file, error_message);
    exit(1);
}

char *downcase_truncate_identifier(const char *ident, int len, bool warn)
{
    static char *buf = nullptr;
    static int size = 0;

    if (len + 1 > size)
    {
        size = len + 64;
        buf = static_cast<char *>(fe_realloc(buf, size));
    }
    for (int i = 0; i < len; i++)
        buf[i] = static_cast<char>(ident[i] >= 'A' && ident[i] <= 'Z' ? ident[i] - 'A' + 'a' : ident[i]);
    buf[len] = '\0';
    return buf;
}

namespace {

/* ---- the script ---- */

struct script
{
    const char *name;
    const char *text;
    size_t len;
    int32_t *line_starts; /* byte offset of each line's first byte */
    int32_t nlines;
    int notes;
};

void index_lines(script &s)
{
    int32_t cap = 1024;

    s.line_starts = static_cast<int32_t *>(fe_alloc(sizeof(int32_t) * cap));
    s.nlines = 0;
    s.line_starts[s.nlines++] = 0;
    for (size_t i = 0; i < s.len; i++)
        if (s.text[i] == '\n')
        {
            if (s.nlines == cap)
            {
                cap *= 2;
                s.line_starts = static_cast<int32_t *>(fe_realloc(s.line_starts, sizeof(int32_t) * cap));
            }
            s.line_starts[s.nlines++] = static_cast<int32_t>(i + 1);
        }
}

/* FILE:LINE:COLUMN, the column in characters of UTF-8 text. */
void report(const script &s, int32_t pos, const char *construct, const char *action)
{
    int32_t lo = 0, hi = s.nlines - 1;

    while (lo < hi)
    {
        const int32_t mid = (lo + hi + 1) / 2;

        if (s.line_starts[mid] <= pos)
            lo = mid;
        else
            hi = mid - 1;
    }
    int column = 1;

    for (int32_t i = s.line_starts[lo]; i < pos; i++)
        column += (static_cast<unsigned char>(s.text[i]) & 0xC0) != 0x80;
    fprintf(stderr, "%s:%d:%d: %s: %s\n", s.name, lo + 1, column, construct, action);
}

void translate_text(script &s, char *piece, size_t len, size_t start, bool at_line);

/* Translates text[start, end) of the script and writes it. */
void translate_piece(script &s, size_t start, size_t end)
{
    const size_t len = end - start;
    char *piece = static_cast<char *>(fe_alloc(len + 1));

    memcpy(piece, s.text + start, len);
    piece[len] = '\0';
    translate_text(s, piece, len, start, false);
}

/*
 * Translates piece (len bytes, owned) and writes it; the report positions count from start, or
 * all name the line of start when the piece is not the script's own text (at_line).
 */
void translate_text(script &s, char *piece, size_t len, size_t start, bool at_line)
{
    jmp_buf on_error;
    tr_token *tokens = nullptr;

    error_exit = &on_error;
    if (setjmp(on_error) != 0)
    {
        error_exit = nullptr;
        char action[1100];

        snprintf(action, sizeof(action), "left: %s", error_message);
        report(s, static_cast<int32_t>(start), "statement", action);
        fwrite(piece, 1, len, stdout);
        free(piece);
        return;
    }
    const int32_t ntokens = scan_for_translation(piece, len, &tokens);

    error_exit = nullptr;
    tr_result result;

    translate_tokens(piece, len, tokens, ntokens, &result);
    fwrite(result.text, 1, result.len, stdout);
    for (int32_t k = 0; k < result.nnotes; k++)
        report(s, static_cast<int32_t>(start) + (at_line ? 0 : result.notes[k].pos), result.notes[k].construct,
               result.notes[k].action);
    s.notes += result.nnotes;
    free(piece);
}

/* ---- cutting a script into statements ---- */

constexpr const char *SQLPLUS_COMMANDS[] = {
    "prompt", "pro", "rem", "remark", "set", "spool", "spo", "whenever", "exit", "quit", "connect",
    "conn", "disconnect", "disc", "define", "def", "undefine", "undef", "column", "col", "ttitle",
    "btitle", "break", "compute", "clear", "show", "sho", "describe", "desc", "start", "sta", "pause",
    "host", "accept", "acc", "variable", "var", "print", "execute", "exec", "timing", "repheader",
    "repfooter", "attribute", "store", "startup", "shutdown", "password", nullptr,
};

bool ident_char(char c)
{
    return isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#' ||
           (static_cast<unsigned char>(c) & 0x80) != 0;
}

/* The n-th word (from 0) after pos, across white space only; its length in *len. */
const char *word_at(const script &s, size_t pos, int n, size_t *len)
{
    for (int k = 0;; k++)
    {
        while (pos < s.len && isspace(static_cast<unsigned char>(s.text[pos])))
            pos++;
        size_t e = pos;

        while (e < s.len && ident_char(s.text[e]))
            e++;
        if (e == pos)
        {
            *len = 0;
            return s.text + pos;
        }
        if (k == n)
        {
            *len = e - pos;
            return s.text + pos;
        }
        pos = e;
    }
}

bool word_is(const script &s, size_t pos, int n, const char *w)
{
    size_t len;
    const char *p = word_at(s, pos, n, &len);

    return len == strlen(w) && strncasecmp(p, w, len) == 0;
}

/* A line holding a SQL*Plus command: its first word names one (SET: not SET TRANSACTION etc.). */
bool is_sqlplus_command(const script &s, size_t line)
{
    size_t p = line;

    while (p < s.len && (s.text[p] == ' ' || s.text[p] == '\t'))
        p++;
    if (p >= s.len || s.text[p] == '\n' || s.text[p] == '\r')
        return false; /* a blank line: the next line's word is not its own */
    if (s.text[p] == '@')
        return true;
    for (const char *const *c = SQLPLUS_COMMANDS; *c; c++)
        if (word_is(s, p, 0, *c))
        {
            if (strcmp(*c, "set") == 0)
            {
                /* SQL's SET: SET TRANSACTION, ROLE, CONSTRAINTS, and PostgreSQL's SET x = v / TO v */
                size_t eol = p;

                while (eol < s.len && s.text[eol] != '\n')
                    eol++;
                return !(word_is(s, p, 1, "transaction") || word_is(s, p, 1, "role") ||
                         word_is(s, p, 1, "constraint") || word_is(s, p, 1, "constraints") ||
                         word_is(s, p, 1, "time") || word_is(s, p, 1, "session") || word_is(s, p, 1, "local") ||
                         word_is(s, p, 2, "to") || memchr(s.text + p, '=', eol - p) != nullptr);
            }
            return true;
        }
    return false;
}

/* A statement that SQL*Plus ends only at a slash line. */
bool starts_plsql(const script &s, size_t pos)
{
    if (word_is(s, pos, 0, "begin"))
        return !(word_is(s, pos, 1, "work") || word_is(s, pos, 1, "transaction") ||
                 word_is(s, pos, 1, "isolation") || word_is(s, pos, 1, ""));
    if (word_is(s, pos, 0, "declare"))
        return !(word_is(s, pos, 2, "cursor") || word_is(s, pos, 3, "cursor") || word_is(s, pos, 4, "cursor"));
    if (!word_is(s, pos, 0, "create"))
        return false;
    int n = 1;

    if (word_is(s, pos, n, "or") && word_is(s, pos, n + 1, "replace"))
        n += 2;
    if (word_is(s, pos, n, "editionable") || word_is(s, pos, n, "noneditionable"))
        n++;
    return word_is(s, pos, n, "procedure") || word_is(s, pos, n, "function") ||
           word_is(s, pos, n, "package") || word_is(s, pos, n, "trigger") ||
           word_is(s, pos, n, "library") || (word_is(s, pos, n, "type") && !word_is(s, pos, n + 2, "as"));
}

bool slash_line(const script &s, size_t line, size_t eol)
{
    size_t p = line;

    while (p < eol && isspace(static_cast<unsigned char>(s.text[p])))
        p++;
    if (p >= eol || s.text[p] != '/')
        return false;
    for (p++; p < eol; p++)
        if (!isspace(static_cast<unsigned char>(s.text[p])))
            return false;
    return true;
}

enum class lex
{
    normal,
    quote,        /* '...' */
    escape_quote, /* E'...' */
    dquote,
    block,
    qquote,       /* q'[...]' */
    dollar,
};

void out(const script &s, size_t a, size_t b)
{
    fwrite(s.text + a, 1, b - a, stdout);
}

void translate_script(script &s)
{
    lex state = lex::normal;
    int depth = 0;
    char qclose = 0;
    size_t tag = 0, taglen = 0; /* the dollar quote's delimiter, in the text */
    bool open = false, content = false, plsql = false;
    size_t begin = 0;

    index_lines(s);
    for (int32_t ln = 0; ln < s.nlines; ln++)
    {
        const size_t line = s.line_starts[ln];
        size_t eol = line;

        while (eol < s.len && s.text[eol] != '\n')
            eol++;
        const size_t next = eol < s.len ? eol + 1 : eol;

        if (line >= s.len)
            break;
        if (open && !content && state == lex::normal)
        {
            out(s, begin, line);
            open = false;
        }
        if (!open)
        {
            if (slash_line(s, line, eol))
            {
                out(s, eol, next);
                continue;
            }
            if (is_sqlplus_command(s, line))
            {
                /* EXECUTE runs its text as the block BEGIN text; END; */
                size_t len;
                const char *first = word_at(s, line, 0, &len);

                if ((len == 4 && strncasecmp(first, "exec", 4) == 0) ||
                    (len == 7 && strncasecmp(first, "execute", 7) == 0))
                {
                    const char *call = first + len;
                    size_t call_len = s.text + eol - call;

                    while (call_len > 0 && (isspace(static_cast<unsigned char>(call[call_len - 1])) ||
                                            call[call_len - 1] == ';'))
                        call_len--;
                    char *block = static_cast<char *>(fe_alloc(call_len + 32));
                    const int n = snprintf(block, call_len + 32, "BEGIN\n %.*s;\nEND;", static_cast<int>(call_len), call);

                    translate_text(s, block, static_cast<size_t>(n), line, true);
                    out(s, eol, next);
                    continue;
                }
                fputs("-- ", stdout);
                out(s, line, next);
                continue;
            }
            open = true;
            content = false;
            begin = line;
            plsql = starts_plsql(s, line);
        }
        else if (state == lex::normal && slash_line(s, line, eol))
        {
            /* The slash ends the statement: a semicolon where it has none. */
            translate_piece(s, begin, line);
            if (!plsql)
                fputs(";", stdout);
            out(s, eol, next);
            open = false;
            continue;
        }
        for (size_t p = line; p < eol; p++)
        {
            const char c = s.text[p];

            switch (state)
            {
                case lex::normal:
                    if (c == '-' && p + 1 < eol && s.text[p + 1] == '-')
                    {
                        p = eol;
                        break;
                    }
                    if (!isspace(static_cast<unsigned char>(c)) && !content)
                    {
                        content = true;
                        if (begin < line || p > line)
                            plsql = starts_plsql(s, p);
                    }
                    if (c == '\'')
                    {
                        const bool q = p > 0 && (s.text[p - 1] == 'q' || s.text[p - 1] == 'Q') &&
                                       (p < 2 || !ident_char(s.text[p - 2]) || s.text[p - 2] == 'n' ||
                                        s.text[p - 2] == 'N');
                        const bool e = p > 0 && (s.text[p - 1] == 'e' || s.text[p - 1] == 'E') &&
                                       (p < 2 || !ident_char(s.text[p - 2]));

                        if (q && p + 1 < s.len && !isspace(static_cast<unsigned char>(s.text[p + 1])))
                        {
                            const char d = s.text[++p];

                            qclose = d == '[' ? ']' : d == '{' ? '}' : d == '(' ? ')' : d == '<' ? '>' : d;
                            state = lex::qquote;
                        }
                        else
                            state = e ? lex::escape_quote : lex::quote;
                    }
                    else if (c == '"')
                        state = lex::dquote;
                    else if (c == '/' && p + 1 < eol && s.text[p + 1] == '*')
                    {
                        state = lex::block;
                        depth = 1;
                        p++;
                    }
                    else if (c == '$' && (p == 0 || !ident_char(s.text[p - 1])))
                    {
                        size_t e = p + 1;

                        while (e < eol && ident_char(s.text[e]) && s.text[e] != '$')
                            e++;
                        if (e < eol && s.text[e] == '$' &&
                            (e == p + 1 || !isdigit(static_cast<unsigned char>(s.text[p + 1]))))
                        {
                            tag = p;
                            taglen = e - p + 1;
                            state = lex::dollar;
                            /* A PostgreSQL body: the statement ends at a semicolon after all. */
                            plsql = false;
                            p = e;
                        }
                    }
                    else if (c == ';' && !plsql)
                    {
                        translate_piece(s, begin, p + 1);
                        begin = p + 1;
                        content = false;
                    }
                    break;
                case lex::quote:
                    if (c == '\'')
                        state = lex::normal; /* a doubled quote ends and starts again */
                    break;
                case lex::escape_quote:
                    if (c == '\\')
                        p++;
                    else if (c == '\'')
                        state = lex::normal;
                    break;
                case lex::dquote:
                    if (c == '"')
                        state = lex::normal;
                    break;
                case lex::block:
                    if (c == '/' && p + 1 < eol && s.text[p + 1] == '*')
                    {
                        depth++;
                        p++;
                    }
                    else if (c == '*' && p + 1 < eol && s.text[p + 1] == '/')
                    {
                        p++;
                        if (--depth == 0)
                            state = lex::normal;
                    }
                    break;
                case lex::qquote:
                    if (c == qclose && p + 1 < eol + 1 && p + 1 < s.len && s.text[p + 1] == '\'')
                    {
                        p++;
                        state = lex::normal;
                    }
                    break;
                case lex::dollar:
                    if (c == '$' && p + taglen <= s.len && memcmp(s.text + p, s.text + tag, taglen) == 0)
                    {
                        p += taglen - 1;
                        state = lex::normal;
                    }
                    break;
            }
        }
        if (state != lex::normal)
            content = true;
    }
    if (open)
    {
        if (content)
            translate_piece(s, begin, s.len);
        else
            out(s, begin, s.len);
    }
}

bool read_file(const char *name, script &s)
{
    FILE *f = strcmp(name, "-") == 0 ? stdin : fopen(name, "rb");

    if (f == nullptr)
    {
        fprintf(stderr, "%s: could not open \"%s\": %s\n", program, name, strerror(errno));
        return false;
    }
    size_t cap = 65536, len = 0;
    char *buf = static_cast<char *>(fe_alloc(cap + 1));

    for (size_t n; (n = fread(buf + len, 1, cap - len, f)) > 0;)
    {
        len += n;
        if (len == cap)
        {
            cap *= 2;
            buf = static_cast<char *>(fe_realloc(buf, cap + 1));
        }
    }
    const bool failed = ferror(f) != 0;

    if (f != stdin)
        fclose(f);
    if (failed)
    {
        fprintf(stderr, "%s: could not read \"%s\"\n", program, name);
        return false;
    }
    if (memchr(buf, '\0', len) != nullptr)
    {
        fprintf(stderr, "%s: \"%s\" holds a zero byte: not a SQL text\n", program, name);
        return false;
    }
    buf[len] = '\0';
    s.name = strcmp(name, "-") == 0 ? "<stdin>" : name;
    s.text = buf;
    s.len = len;
    s.notes = 0;
    return true;
}

} /* namespace */

int main(int argc, char **argv)
{
    int status = 0;
    const char *stdin_only[] = {"-"};
    const char *const *files = argc > 1 ? const_cast<const char *const *>(argv + 1) : stdin_only;
    const int nfiles = argc > 1 ? argc - 1 : 1;

    for (int k = 0; k < nfiles; k++)
    {
        if (strcmp(files[k], "--help") == 0 || strcmp(files[k], "-h") == 0)
        {
            printf("Usage: %s [FILE...]\n"
                   "Translates Oracle SQL and SQL*Plus scripts (standard input without FILE or for -)\n"
                   "into PostgreSQL SQL on standard output; each construct found is reported on\n"
                   "standard error as FILE:LINE:COLUMN: construct: action.\n",
                   program);
            return 0;
        }
    }
    for (int k = 0; k < nfiles; k++)
    {
        script s = {};

        current_file = files[k];
        if (!read_file(files[k], s))
        {
            status = 1;
            continue;
        }
        translate_script(s);
    }
    if (fflush(stdout) != 0)
    {
        fprintf(stderr, "%s: could not write: %s\n", program, strerror(errno));
        status = 1;
    }
    return status;
}
