/*
 * translate_core.cpp: Oracle SQL to PostgreSQL, over the SQL scanner's tokens.
 *
 * The text is cut into statements at top-level semicolons (a PL/SQL unit runs to a line holding
 * only a slash, or to the end).  Each statement is read by its leading words and its clauses,
 * found at the statement's own parenthesis depth; every rewrite is an edit of a span of the
 * text, collected and applied in one pass at the end, so that the cost is linear in the text
 * and all bytes outside the edits are kept.  A construct is rewritten only where its Oracle
 * meaning is certain: every other occurrence is left as written and noted.  The output of a
 * translation contains none of the constructs rewritten, so a second translation changes
 * nothing.
 *
 * Server-free: memory comes from tr_alloc, and nothing here raises an error.
 */
#include "translate.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

/* ---- growable arrays and strings over tr_alloc (trivially copyable elements only) ---- */

template <typename T>
struct array
{
    T *data;
    int32_t n;
    int32_t cap;
};

template <typename T>
void push(array<T> &a, const T &value)
{
    if (a.n == a.cap)
    {
        a.cap = a.cap ? a.cap * 2 : 16;
        a.data = static_cast<T *>(a.data ? tr_realloc(a.data, sizeof(T) * a.cap)
                                         : tr_alloc(sizeof(T) * a.cap));
    }
    a.data[a.n++] = value;
}

struct strbuf
{
    char *data;
    size_t len;
    size_t cap;
};

void sb_reserve(strbuf &b, size_t more)
{
    if (b.len + more + 1 <= b.cap)
        return;
    size_t cap = b.cap ? b.cap : 64;

    while (b.len + more + 1 > cap)
        cap *= 2;
    b.data = static_cast<char *>(b.data ? tr_realloc(b.data, cap) : tr_alloc(cap));
    b.cap = cap;
}

void sb_add(strbuf &b, const char *s, size_t n)
{
    sb_reserve(b, n);
    memcpy(b.data + b.len, s, n);
    b.len += n;
    b.data[b.len] = '\0';
}

void sb_adds(strbuf &b, const char *s)
{
    sb_add(b, s, strlen(s));
}

const char *tr_printf(const char *fmt, ...) __attribute__((format(printf, 1, 2)));

const char *tr_printf(const char *fmt, ...)
{
    va_list args;

    va_start(args, fmt);
    int n = vsnprintf(nullptr, 0, fmt, args);
    va_end(args);
    char *out = static_cast<char *>(tr_alloc(n + 1));

    va_start(args, fmt);
    vsnprintf(out, n + 1, fmt, args);
    va_end(args);
    return out;
}

/* ---- the translation in progress ---- */

struct edit
{
    int32_t start;
    int32_t end;
    const char *text;
    int32_t seq; /* order of insertions at one position */
};

struct tx
{
    const char *src;
    const tr_token *tok;
    int32_t ntok;
    int32_t *sig;   /* raw index of each significant token (neither space nor comment) */
    int32_t nsig;
    int32_t *match; /* per significant token: its matching parenthesis, or -1 */
    array<edit> edits;
    array<tr_note> notes;
    int32_t subqueries; /* aliases given to subqueries so far */
    bool *claimed;      /* per significant token: inside a clause rebuilt as a whole */
    bool *in_query;     /* per significant token: a query block starts here */
};

void translate_tokens_of(tx &t, int s, int end);

/* A stable merge sort: no allocation but tr_alloc, and the order of equal elements kept. */
template <typename E, typename L>
void merge_sort(E *a, int32_t n, L less)
{
    if (n < 2)
        return;
    E *tmp = static_cast<E *>(tr_alloc(sizeof(E) * n));

    for (int32_t width = 1; width < n; width *= 2)
    {
        for (int32_t lo = 0; lo < n; lo += 2 * width)
        {
            const int32_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
            int32_t x = lo, y = mid, o = lo;

            while (x < mid && y < hi)
                tmp[o++] = less(a[y], a[x]) ? a[y++] : a[x++];
            while (x < mid)
                tmp[o++] = a[x++];
            while (y < hi)
                tmp[o++] = a[y++];
        }
        memcpy(a, tmp, sizeof(E) * n);
    }
}

struct edit_order
{
    bool operator()(const edit &a, const edit &b) const
    {
        if (a.start != b.start)
            return a.start < b.start;
        /* insertions before the replacement of what follows them */
        return (a.end == a.start) && (b.end != b.start);
    }
};

void sort_edits(edit *e, int32_t n)
{
    merge_sort(e, n, edit_order());
}

const tr_token &T(const tx &t, int i)
{
    return t.tok[t.sig[i]];
}

int32_t tstart(const tx &t, int i)
{
    return T(t, i).start;
}

int32_t tend(const tx &t, int i)
{
    return T(t, i).end;
}

int32_t tlen(const tx &t, int i)
{
    return T(t, i).end - T(t, i).start;
}

const char *ttext(const tx &t, int i)
{
    return t.src + T(t, i).start;
}

bool in(const tx &t, int i)
{
    return i >= 0 && i < t.nsig;
}

bool is_word(const tx &t, int i, const char *w)
{
    return in(t, i) && T(t, i).kind == tr_kind::word && tlen(t, i) == static_cast<int32_t>(strlen(w)) &&
           strncasecmp(ttext(t, i), w, tlen(t, i)) == 0;
}

bool is_any_word(const tx &t, int i, const char *const *words)
{
    for (; *words; words++)
        if (is_word(t, i, *words))
            return true;
    return false;
}

bool is_kind(const tx &t, int i, tr_kind k)
{
    return in(t, i) && T(t, i).kind == k;
}

bool is_name(const tx &t, int i)
{
    return is_kind(t, i, tr_kind::word) || is_kind(t, i, tr_kind::qident);
}

bool is_char(const tx &t, int i, char c)
{
    return in(t, i) && (T(t, i).kind == tr_kind::punct || T(t, i).kind == tr_kind::op) &&
           tlen(t, i) == 1 && ttext(t, i)[0] == c;
}

bool is_op(const tx &t, int i, const char *op)
{
    return in(t, i) && (T(t, i).kind == tr_kind::op || T(t, i).kind == tr_kind::punct) &&
           tlen(t, i) == static_cast<int32_t>(strlen(op)) && memcmp(ttext(t, i), op, tlen(t, i)) == 0;
}

/* The next token at the same depth: a parenthesis is skipped with its content. */
int next_same(const tx &t, int i)
{
    if (is_char(t, i, '(') && t.match[i] > i)
        return t.match[i] + 1;
    return i + 1;
}

/*
 * The next token of the same query block: a parenthesised subquery is skipped whole, other
 * parentheses are entered.  Walking a block so visits each token of a nest of subqueries once.
 */
bool opens_subquery(const tx &t, int i)
{
    return is_char(t, i, '(') && t.match[i] > i && (is_word(t, i + 1, "select") || is_word(t, i + 1, "with"));
}

int next_in_block(const tx &t, int i)
{
    return opens_subquery(t, i) ? t.match[i] + 1 : i + 1;
}

/* Whether the text has no lower-case letter in [s, s + n): a replacement word then keeps that case. */
bool written_upper(const char *s, int32_t n)
{
    for (int32_t i = 0; i < n; i++)
        if (s[i] >= 'a' && s[i] <= 'z')
            return false;
    return true;
}

/* A key word written in the case of the token it replaces or follows. */
const char *in_case_of(const tx &t, int i, const char *words)
{
    const bool upper = written_upper(ttext(t, i), tlen(t, i));
    const size_t n = strlen(words);
    char *out = static_cast<char *>(tr_alloc(n + 1));

    for (size_t k = 0; k <= n; k++)
    {
        char c = words[k];

        if (upper && c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        else if (!upper && c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        out[k] = c;
    }
    return out;
}

const char *copy_span(const tx &t, int32_t start, int32_t end)
{
    char *out = static_cast<char *>(tr_alloc(end - start + 1));

    memcpy(out, t.src + start, end - start);
    out[end - start] = '\0';
    return out;
}

void note(tx &t, int32_t pos, const char *construct, const char *action)
{
    push(t.notes, tr_note{pos, construct, action});
}

void replace(tx &t, int32_t start, int32_t end, const char *text)
{
    push(t.edits, edit{start, end, text, t.edits.n});
}

void replace_tok(tx &t, int i, const char *text)
{
    replace(t, tstart(t, i), tend(t, i), text);
}

void insert_at(tx &t, int32_t pos, const char *text)
{
    replace(t, pos, pos, text);
}

/*
 * Removes significant tokens a..b with the white space before a and between them; comments
 * among them stay.
 */
void drop_tokens(tx &t, int a, int b)
{
    int r = t.sig[a];

    while (r > 0 && t.tok[r - 1].kind == tr_kind::space)
        r--;
    if (r == 0 && t.sig[a] > 0)
        r = t.sig[a];
    int32_t run_start = -1;

    for (; r <= t.sig[b]; r++)
    {
        if (t.tok[r].kind == tr_kind::comment)
        {
            if (run_start >= 0)
                replace(t, run_start, t.tok[r].start, "");
            run_start = -1;
            continue;
        }
        if (run_start < 0)
            run_start = t.tok[r].start;
    }
    if (run_start >= 0)
        replace(t, run_start, t.tok[t.sig[b]].end, "");
}

bool has_word_in(const tx &t, int a, int e, const char *w)
{
    for (int k = a; k < e; k++)
        if (is_word(t, k, w))
            return true;
    return false;
}

/* ---- niladic functions, sequences, literals and other single constructs ---- */

/* An Oracle name and what it becomes in PostgreSQL. */
struct name_map
{
    const char *oracle;
    const char *postgres;
};

constexpr name_map NILADICS[] = {
    /* Oracle's DATE: day arithmetic, TRUNC and the DATE columns' type */
    {"sysdate", "oracle.sysdate()::oracle.oradate"},
    {"systimestamp", "oracle.systimestamp()"},
    {"sessiontimezone", "oracle.sessiontimezone()"},
    {"dbtimezone", "oracle.dbtimezone()"},
    {"uid", "(SELECT pg_catalog.int4(pg_catalog.int8(r.oid)) FROM pg_catalog.pg_roles r "
            "WHERE r.rolname OPERATOR(pg_catalog.=) SESSION_USER)"},
};

/* A bare word used as a value: not a qualified name's part, not a call, not a column alias. */
bool is_bare_value_word(const tx &t, int i)
{
    return !is_char(t, i - 1, '.') && !is_char(t, i + 1, '.') && !is_char(t, i + 1, '(') &&
           !is_word(t, i - 1, "as") && !is_op(t, i - 1, "::");
}

void translate_niladic(tx &t, int i)
{
    for (const name_map &n : NILADICS)
        if (is_word(t, i, n.oracle) && is_bare_value_word(t, i))
        {
            replace_tok(t, i, n.postgres);
            note(t, tstart(t, i), copy_span(t, tstart(t, i), tend(t, i)),
                 tr_printf("rewritten as %s", n.postgres));
            return;
        }
    if (is_word(t, i, "user") && is_bare_value_word(t, i) &&
        (is_char(t, i - 1, ',') || is_char(t, i - 1, '(') || is_kind(t, i - 1, tr_kind::op) ||
         is_word(t, i - 1, "select") || is_word(t, i - 1, "default") || is_word(t, i - 1, "then") ||
         is_word(t, i - 1, "else")))
        note(t, tstart(t, i), "USER",
             "kept: PostgreSQL's USER is the current user's name, in the case it was created with");
}

/*
 * Appends text to a string constant being written: quotes are doubled, and so are backslashes
 * when the constant is an E'' string (escaped), which a text holding a backslash must be, so
 * that it means the same whatever standard_conforming_strings says.
 */
void add_literal_part(strbuf &b, const char *s, int32_t n, bool escaped)
{
    for (int32_t k = 0; k < n; k++)
    {
        if (s[k] == '\'' || (escaped && s[k] == '\\'))
            sb_add(b, s + k, 1);
        sb_add(b, s + k, 1);
    }
}

bool has_backslash(const char *s, int32_t n)
{
    return memchr(s, '\\', n) != nullptr;
}

/* seq.NEXTVAL, schema.seq.CURRVAL → nextval('schema.seq'); i is the NEXTVAL or CURRVAL word. */
void translate_sequence_call(tx &t, int i)
{
    const bool next = is_word(t, i, "nextval");

    if (!(next || is_word(t, i, "currval")) || !is_char(t, i - 1, '.') || !is_name(t, i - 2) ||
        is_char(t, i + 1, '('))
        return;
    int first = i - 2;

    while (is_char(t, first - 1, '.') && is_name(t, first - 2))
        first -= 2;
    strbuf b = {};
    const bool escaped = has_backslash(ttext(t, first), tend(t, i - 2) - tstart(t, first));

    sb_adds(b, next ? "nextval(" : "currval(");
    sb_adds(b, escaped ? "E'" : "'");
    for (int k = first; k < i - 1; k++)
        add_literal_part(b, ttext(t, k), tlen(t, k), escaped);
    sb_adds(b, "')");
    replace(t, tstart(t, first), tend(t, i), b.data);
    note(t, tstart(t, first), next ? "sequence.NEXTVAL" : "sequence.CURRVAL",
         tr_printf("rewritten as %s", b.data));
}

/* q'[...]' and nq'[...]': a string constant with the same content. */
void translate_q_literal(tx &t, int i)
{
    const tr_token &k = T(t, i);
    const char *s = ttext(t, i);
    const bool national = (s[0] == 'n' || s[0] == 'N');
    const int prefix = national ? 2 : 1;

    if (k.kind != tr_kind::string || !(s[prefix - 1] == 'q' || s[prefix - 1] == 'Q') ||
        (national && s[1] != 'q' && s[1] != 'Q') || s[prefix] != '\'')
        return;
    if (k.unterminated)
    {
        note(t, k.start, "q'...' literal", "left: the literal is not closed");
        return;
    }
    strbuf b = {};
    /* Between the opening delimiter and the closing delimiter followed by the quote. */
    const char *content = s + prefix + 2;
    const int32_t content_len = tlen(t, i) - prefix - 4;
    const bool escaped = has_backslash(content, content_len);

    /* nq'' too: N'' would make a blank-padded character string of it */
    sb_adds(b, escaped ? "E'" : "'");
    add_literal_part(b, content, content_len, escaped);
    sb_adds(b, "'");
    replace_tok(t, i, b.data);
    note(t, k.start, "q'...' literal", "rewritten as a standard string constant");
}

/* 1.5f, 1.5d: binary_float and binary_double constants. */
void translate_float_literal(tx &t, int i)
{
    if (!is_kind(t, i, tr_kind::number) || !is_kind(t, i + 1, tr_kind::word) ||
        t.sig[i + 1] != t.sig[i] + 1 || tlen(t, i + 1) != 1)
        return;
    const char suffix = ttext(t, i + 1)[0];
    const char *type;

    if (suffix == 'f' || suffix == 'F')
        type = "real";
    else if (suffix == 'd' || suffix == 'D')
        type = "double precision";
    else
        return;
    const char *text = tr_printf("%s::%s", copy_span(t, tstart(t, i), tend(t, i)), type);

    replace(t, tstart(t, i), tend(t, i + 1), text);
    note(t, tstart(t, i), suffix == 'f' || suffix == 'F' ? "binary_float constant" : "binary_double constant",
         tr_printf("rewritten as %s", text));
}

/* MINUS between two queries. */
void translate_minus(tx &t, int i)
{
    if (!is_word(t, i, "minus"))
        return;
    const bool after_query = in(t, i - 1) && (is_name(t, i - 1) || is_char(t, i - 1, ')') ||
                                              is_kind(t, i - 1, tr_kind::number) ||
                                              is_kind(t, i - 1, tr_kind::string));

    if (after_query && (is_word(t, i + 1, "select") || is_char(t, i + 1, '(')))
    {
        replace_tok(t, i, in_case_of(t, i, "EXCEPT"));
        note(t, tstart(t, i), "MINUS", "rewritten as EXCEPT");
    }
}

/* The end of an argument that starts at i, inside parentheses ending at close: a comma or close. */
int argument_end(const tx &t, int i, int close)
{
    while (i < close && !is_char(t, i, ','))
        i = next_same(t, i);
    return i;
}

/* The aggregate functions, for the places where a row limit must not apply after grouping. */
constexpr const char *AGGREGATES[] = {
    "count", "sum", "avg", "min", "max", "listagg", "stddev", "variance", "median", "string_agg",
    "array_agg", "wm_concat", "bool_and", "bool_or", "every", "corr", "covar_pop", "covar_samp",
    "stddev_pop", "stddev_samp", "var_pop", "var_samp", "xmlagg", "collect", nullptr,
};

/*
 * LISTAGG(x, d) WITHIN GROUP (ORDER BY k) → oracle.listagg(x::text, d ORDER BY k): the
 * delimiter and order stay as written.
 */
void translate_listagg(tx &t, int i)
{
    if (!is_word(t, i, "listagg") || is_char(t, i - 1, '.') || !is_char(t, i + 1, '(') ||
        t.match[i + 1] < 0)
        return;
    const int open = i + 1;
    const int close = t.match[open];

    if (!is_word(t, close + 1, "within"))
        return;
    if (!is_word(t, close + 2, "group") || !is_char(t, close + 3, '(') || t.match[close + 3] < 0 ||
        !is_word(t, close + 4, "order") || !is_word(t, close + 5, "by"))
    {
        note(t, tstart(t, i), "LISTAGG ... WITHIN GROUP", "left: no ORDER BY in WITHIN GROUP");
        return;
    }
    const int group_close = t.match[close + 3];

    const bool window = is_word(t, group_close + 1, "over");

    if (window && (!is_char(t, group_close + 2, '(') || t.match[group_close + 2] < 0 ||
                   has_word_in(t, group_close + 3, t.match[group_close + 2], "order")))
    {
        note(t, tstart(t, i), "LISTAGG ... WITHIN GROUP", "left: an OVER clause this translator does not take");
        return;
    }
    for (int k = open + 1; k < close; k = next_same(t, k))
        if (is_word(t, k, "distinct") || (is_word(t, k, "on") && is_word(t, k + 1, "overflow")))
        {
            note(t, tstart(t, i), "LISTAGG ... WITHIN GROUP",
                 "left: DISTINCT and ON OVERFLOW have no ordered-aggregate form");
            return;
        }
    const int arg_end = argument_end(t, open + 1, close);

    replace_tok(t, i, "oracle.listagg");
    if (arg_end == open + 2 && is_name(t, open + 1))
        insert_at(t, tend(t, open + 1), "::text");
    else if (arg_end > open + 1)
    {
        insert_at(t, tstart(t, open + 1), "(");
        insert_at(t, tend(t, arg_end - 1), ")::text");
    }
    if (window)
    {
        /*
         * The analytic form: the window orders the partition, and its frame is the whole of it,
         * so the aggregate reads every row of the partition in the WITHIN GROUP order.
         */
        const int over_close = t.match[group_close + 2];
        const char *order = copy_span(t, tstart(t, close + 4), tend(t, group_close - 1));

        replace(t, tend(t, close), tend(t, group_close), "");
        insert_at(t, tstart(t, over_close),
                  tr_printf("%s%s ROWS BETWEEN UNBOUNDED PRECEDING AND UNBOUNDED FOLLOWING",
                            over_close == group_close + 3 ? "" : " ", order));
        note(t, tstart(t, i), "LISTAGG ... WITHIN GROUP ... OVER",
             "rewritten as oracle.listagg over the partition in that order");
        return;
    }
    /* ") WITHIN GROUP (" becomes one space: the ORDER BY moves into the call. */
    replace(t, tstart(t, close), tstart(t, close + 4), " ");
    note(t, tstart(t, i), "LISTAGG ... WITHIN GROUP", "rewritten as the ordered aggregate oracle.listagg");
}

/* ---- data types ---- */

/* (n BYTE) or (n CHAR) after a character type: the length unit goes, the length stays. */
void drop_length_unit(tx &t, int open, const char *type)
{
    const int close = t.match[open];

    if (close == open + 3 && (is_word(t, open + 2, "byte") || is_word(t, open + 2, "char")))
    {
        replace(t, tend(t, open + 1), tstart(t, close), "");
        const bool bytes = is_word(t, open + 2, "byte");
        const bool varchar2 = is_word(t, open - 1, "varchar2");

        note(t, tstart(t, open + 2), tr_printf("%s length unit", type),
             varchar2 ? (bytes ? "dropped: varchar2's length counts bytes" : "dropped: nvarchar2's length counts characters")
                      : (bytes ? "dropped: the length counts characters, which may hold more bytes than in Oracle"
                               : "dropped: the length counts characters"));
    }
}

/*
 * Translates the data type that starts at i, when it is one of Oracle's own; returns the index
 * after it (i itself when it is not a type this knows).  dates: whether DATE is Oracle's DATE
 * here (in column definitions; a CAST to DATE is also valid PostgreSQL and stays).
 */
int translate_type(tx &t, int i, bool dates)
{
    if (!is_kind(t, i, tr_kind::word) || is_char(t, i + 1, '.'))
        return i;
    const bool args = is_char(t, i + 1, '(') && t.match[i + 1] > i;
    const int after = args ? t.match[i + 1] + 1 : i + 1;
    const char *type = copy_span(t, tstart(t, i), tend(t, i));

    auto simple = [&](const char *to, bool drop_args) {
        replace(t, tstart(t, i), drop_args ? tend(t, after - 1) : tend(t, i), to);
        note(t, tstart(t, i), type, tr_printf("rewritten as %s", to));
        return drop_args ? after : i + 1;
    };

    if (is_word(t, i, "number"))
    {
        const int open = i + 1;

        if (args && is_char(t, open + 1, '*'))
        {
            /* NUMBER(*) and NUMBER(*, s): the precision is Oracle's largest. */
            replace_tok(t, open + 1, "38");
            if (t.match[open] == open + 2)
                replace(t, tstart(t, i), tend(t, open + 2), in_case_of(t, i, "numeric"));
        }
        replace_tok(t, i, in_case_of(t, i, "numeric"));
        note(t, tstart(t, i), "NUMBER", "rewritten as numeric");
        return after;
    }
    if (is_word(t, i, "varchar2") || is_word(t, i, "nvarchar2"))
    {
        /* VARCHAR2(n CHAR) counts characters: nvarchar2's length does, varchar2's counts bytes. */
        const bool national = is_word(t, i, "nvarchar2") ||
                              (args && t.match[i + 1] == i + 4 && is_word(t, i + 3, "char"));

        replace_tok(t, i, national ? "oracle.nvarchar2" : "oracle.varchar2");
        note(t, tstart(t, i), type, national ? "rewritten as oracle.nvarchar2" : "rewritten as oracle.varchar2");
        if (args)
            drop_length_unit(t, i + 1, type);
        return after;
    }
    if (is_word(t, i, "varchar") || is_word(t, i, "char") || is_word(t, i, "nchar") ||
        is_word(t, i, "character"))
    {
        if (args)
            drop_length_unit(t, i + 1, type);
        return after;
    }
    if (is_word(t, i, "long") && is_word(t, i + 1, "raw"))
    {
        replace(t, tstart(t, i), tend(t, i + 1), in_case_of(t, i, "bytea"));
        note(t, tstart(t, i), "LONG RAW", "rewritten as bytea");
        return i + 2;
    }
    if (is_word(t, i, "date"))
        return dates ? simple("oracle.oradate", false) : i + 1;
    if (is_word(t, i, "clob") || is_word(t, i, "nclob") || is_word(t, i, "long"))
        return simple(in_case_of(t, i, "text"), false);
    if (is_word(t, i, "blob") || is_word(t, i, "raw") || is_word(t, i, "long_raw"))
        return simple(in_case_of(t, i, "bytea"), true);
    if (is_word(t, i, "binary_float"))
        return simple(in_case_of(t, i, "real"), false);
    if (is_word(t, i, "binary_double"))
        return simple(in_case_of(t, i, "double precision"), false);
    if (is_word(t, i, "xmltype"))
        return simple(in_case_of(t, i, "xml"), false);
    /* PL/SQL's own integer and string types */
    if (is_word(t, i, "pls_integer") || is_word(t, i, "binary_integer") || is_word(t, i, "simple_integer") ||
        is_word(t, i, "natural") || is_word(t, i, "naturaln") || is_word(t, i, "positive") ||
        is_word(t, i, "positiven") || is_word(t, i, "signtype"))
        return simple(in_case_of(t, i, "integer"), false);
    if (is_word(t, i, "string") && args)
        return simple(in_case_of(t, i, "text"), true);
    if (is_word(t, i, "float") && args && is_kind(t, i + 2, tr_kind::number) &&
        atoi(ttext(t, i + 2)) > 53)
        return simple(in_case_of(t, i, "double precision"), true);
    if (is_word(t, i, "timestamp"))
    {
        int k = after;

        if (is_word(t, k, "with") && is_word(t, k + 1, "local") && is_word(t, k + 2, "time") &&
            is_word(t, k + 3, "zone"))
        {
            replace(t, tstart(t, k + 1), tstart(t, k + 2), "");
            note(t, tstart(t, i), "TIMESTAMP WITH LOCAL TIME ZONE", "rewritten as timestamp with time zone");
            return k + 4;
        }
        return after;
    }
    if (is_word(t, i, "interval") && (is_word(t, i + 1, "day") || is_word(t, i + 1, "year")))
    {
        /* INTERVAL DAY(2) TO SECOND(6): PostgreSQL has no precision on the leading field. */
        if (is_char(t, i + 2, '(') && t.match[i + 2] > 0)
        {
            replace(t, tend(t, i + 1), tend(t, t.match[i + 2]), "");
            note(t, tstart(t, i), "INTERVAL leading field precision", "dropped");
            return t.match[i + 2] + 1;
        }
        return i + 2;
    }
    if (is_word(t, i, "rowid") || is_word(t, i, "urowid") || is_word(t, i, "bfile"))
        note(t, tstart(t, i), type, "left: no PostgreSQL type corresponds");
    return i;
}

/* ---- storage and physical clauses ---- */

constexpr const char *PHYSICAL_WITH_VALUE[] = {
    "pctfree", "pctused", "initrans", "maxtrans", "tablespace", "pctversion", "freelists", nullptr,
};
constexpr const char *PHYSICAL_ALONE[] = {
    "logging", "nologging", "nocompress", "cache", "nocache", "noparallel", "monitoring",
    "nomonitoring", "rowdependencies", "norowdependencies", "compute", "online", "noreverse",
    "visible", nullptr,
};

/*
 * A storage or physical clause at i: returns the index of its last token, or -1 when i starts
 * none.  TABLESPACE goes too: Oracle's tablespaces are not PostgreSQL's.
 */
int physical_clause_end(const tx &t, int i)
{
    if (is_any_word(t, i, PHYSICAL_WITH_VALUE) && in(t, i + 1) && !is_char(t, i + 1, ';'))
        return i + 1;
    if (is_word(t, i, "compute") && is_word(t, i + 1, "statistics"))
        return i + 1;
    if (is_any_word(t, i, PHYSICAL_ALONE))
        return i;
    if (is_word(t, i, "storage") && is_char(t, i + 1, '(') && t.match[i + 1] > 0)
        return t.match[i + 1];
    if (is_word(t, i, "compress"))
    {
        if (is_kind(t, i + 1, tr_kind::number) || is_word(t, i + 1, "basic"))
            return i + 1;
        if (is_word(t, i + 1, "for"))
            return i + 3;
        return i;
    }
    if (is_word(t, i, "parallel"))
        return is_kind(t, i + 1, tr_kind::number) ? i + 1 : i;
    if (is_word(t, i, "organization") && (is_word(t, i + 1, "index") || is_word(t, i + 1, "heap")))
        return i + 1;
    /* the index-organised table's own clauses */
    if ((is_word(t, i, "including") || is_word(t, i, "pctthreshold")) && in(t, i + 1) && !is_char(t, i + 1, ';'))
        return i + 1;
    if (is_word(t, i, "overflow") || is_word(t, i, "mapping"))
        return is_word(t, i, "mapping") && is_word(t, i + 1, "table") ? i + 1 : i;
    if (is_word(t, i, "segment") && is_word(t, i + 1, "creation"))
        return i + 2;
    if ((is_word(t, i, "enable") || is_word(t, i, "disable")) && is_word(t, i + 1, "row") &&
        is_word(t, i + 1 + 1, "movement"))
        return i + 2;
    if (is_word(t, i, "lob") && is_char(t, i + 1, '(') && t.match[i + 1] > 0 &&
        is_word(t, t.match[i + 1] + 1, "store") && is_word(t, t.match[i + 1] + 2, "as"))
    {
        int k = t.match[i + 1] + 3;

        if (is_word(t, k, "securefile") || is_word(t, k, "basicfile"))
            k++;
        if (is_name(t, k) && !is_char(t, k + 1, '('))
            return k;
        if (is_name(t, k))
            k++;
        if (is_char(t, k, '(') && t.match[k] > 0)
            return t.match[k];
        return k - 1;
    }
    return -1;
}

/* Drops the run of physical clauses that starts at i; returns the index after it. */
int drop_physical_clauses(tx &t, int i, int end)
{
    while (i < end)
    {
        int last = physical_clause_end(t, i);

        if (last < 0 || last >= end)
            break;
        /* USING INDEX followed only by physical clauses goes with them. */
        note(t, tstart(t, i), copy_span(t, tstart(t, i), tend(t, i)),
             "dropped: a storage clause without PostgreSQL equivalent");
        drop_tokens(t, i, last);
        i = last + 1;
    }
    return i;
}

/* ---- constraint states ---- */

/*
 * ENABLE, DISABLE, VALIDATE, NOVALIDATE, RELY, NORELY after a constraint in a definition.
 * not_valid: a check or foreign key added to a table, which ENABLE NOVALIDATE leaves unchecked
 * on the rows there as PostgreSQL's NOT VALID does.
 */
int translate_constraint_state(tx &t, int i, int end, bool not_valid)
{
    int k = i;

    if (not_valid && (is_word(t, i, "novalidate") || (is_word(t, i, "enable") && is_word(t, i + 1, "novalidate"))))
    {
        const int last = is_word(t, i, "novalidate") ? i : i + 1;

        replace(t, tstart(t, i), tend(t, last), in_case_of(t, i, "NOT VALID"));
        note(t, tstart(t, i), "ENABLE NOVALIDATE", "rewritten as NOT VALID");
        return last + 1;
    }

    while (k < end && (is_word(t, k, "enable") || is_word(t, k, "validate") || is_word(t, k, "rely") ||
                       is_word(t, k, "norely")))
        k++;
    if (k > i && !is_word(t, k, "disable") && !is_word(t, k, "novalidate"))
    {
        note(t, tstart(t, i), "constraint state", "dropped: PostgreSQL constraints are always enabled");
        drop_tokens(t, i, k - 1);
        return k;
    }
    if (is_word(t, k, "disable") || is_word(t, k, "novalidate"))
    {
        note(t, tstart(t, k), "constraint state",
             "left: a disabled or unvalidated constraint has no PostgreSQL form");
        return k + 1;
    }
    if (is_word(t, k, "using") && is_word(t, k + 1, "index"))
    {
        int m = k + 2;

        if (is_char(t, m, '(') && t.match[m] > 0)
            return m;
        int last = m;

        while (last < end && physical_clause_end(t, last) >= 0 && physical_clause_end(t, last) < end)
            last = physical_clause_end(t, last) + 1;
        if (last > m)
        {
            note(t, tstart(t, k), "USING INDEX storage clause", "dropped: a storage clause without PostgreSQL equivalent");
            drop_tokens(t, k, last - 1);
            return last;
        }
    }
    return k;
}

/*
 * One column definition or table constraint in [i, end) of CREATE TABLE or ALTER TABLE ... ADD.
 */
void translate_table_element(tx &t, int i, int end, bool added)
{
    static constexpr const char *CONSTRAINT_STARTS[] = {"constraint", "primary", "foreign", "unique",
                                                        "check", "supplemental", nullptr};
    int k = i;

    if (!is_any_word(t, i, CONSTRAINT_STARTS) && is_name(t, i))
        k = translate_type(t, i + 1, true);
    for (; k < end; k = next_same(t, k))
    {
        if (is_word(t, k, "enable") || is_word(t, k, "disable") || is_word(t, k, "validate") ||
            is_word(t, k, "novalidate") || is_word(t, k, "rely") || is_word(t, k, "norely") ||
            (is_word(t, k, "using") && is_word(t, k + 1, "index")))
        {
            const bool check_or_reference = has_word_in(t, i, k, "check") || has_word_in(t, i, k, "references");
            int next = translate_constraint_state(t, k, end, added && check_or_reference);

            if (next > k)
                k = next - 1;
        }
        if (is_word(t, k, "default") && is_word(t, k + 1, "on") && is_word(t, k + 2, "null"))
        {
            note(t, tstart(t, k), "DEFAULT ON NULL", "left: no PostgreSQL form");
        }
    }
}

/* The elements of a parenthesised list (open at open): each is given to the callback. */
template <typename F>
void each_element(tx &t, int open, F &&f)
{
    const int close = t.match[open];
    int start = open + 1;

    for (int k = start; k <= close; k = next_same(t, k))
        if (k == close || is_char(t, k, ','))
        {
            if (k > start)
                f(start, k);
            start = k + 1;
        }
}

/* ---- statements ---- */

/* The token after the (possibly qualified) name at i. */
int skip_qualified_name(const tx &t, int i)
{
    if (!is_name(t, i))
        return i;
    i++;
    while (is_char(t, i, '.') && is_name(t, i + 1))
        i += 2;
    return i;
}

/* CREATE [GLOBAL TEMPORARY] TABLE name ( elements ) clauses; i is the token after TABLE. */
void translate_create_table(tx &t, int create, int i, int end)
{
    i = skip_qualified_name(t, i);
    if (is_char(t, i, '(') && t.match[i] > 0)
    {
        each_element(t, i, [&](int a, int b) { translate_table_element(t, a, b, false); });
        i = t.match[i] + 1;
    }
    for (; i < end; i = next_same(t, i))
    {
        int next = drop_physical_clauses(t, i, end);

        if (next > i)
        {
            i = next - 1;
            continue;
        }
        if (is_word(t, i, "partition") && is_word(t, i + 1, "by"))
            note(t, tstart(t, i), "PARTITION BY", "left: Oracle's partitioning clauses differ from PostgreSQL's");
        if (is_word(t, i, "as") && (is_word(t, i + 1, "select") || is_word(t, i + 1, "with") ||
                                     is_char(t, i + 1, '(')))
            break;
    }
}

/*
 * The text of [from, to) with the edits made since first applied, which are then taken back:
 * for a clause rebuilt from its pieces.
 */
const char *render(tx &t, int32_t from, int32_t to, int32_t first)
{
    strbuf b = {};
    int32_t pos = from;

    sort_edits(t.edits.data + first, t.edits.n - first);
    sb_add(b, "", 0);
    for (int32_t k = first; k < t.edits.n; k++)
    {
        const edit &x = t.edits.data[k];

        if (x.start < pos || x.end > to)
            continue;
        sb_add(b, t.src + pos, x.start - pos);
        sb_adds(b, x.text);
        pos = x.end;
    }
    sb_add(b, t.src + pos, to - pos);
    t.edits.n = first;
    return b.data;
}

/*
 * MODIFY (a type DEFAULT x NOT NULL, b NULL) → ALTER COLUMN a TYPE type, ALTER COLUMN a SET
 * DEFAULT x, ALTER COLUMN a SET NOT NULL, ALTER COLUMN b DROP NOT NULL.  False, and no edit,
 * when a column change holds anything else.
 */
bool translate_modify(tx &t, int i, bool list, int last)
{
    const int32_t first_edit = t.edits.n;
    strbuf b = {};
    bool ok = true;

    auto piece = [&](const char *name, const char *what, const char *value) {
        sb_adds(b, b.len > 0 ? ", " : "");
        sb_adds(b, tr_printf("%s %s %s%s%s", in_case_of(t, i, "ALTER COLUMN"), name, in_case_of(t, i, what),
                             value ? " " : "", value ? value : ""));
    };
    auto column = [&](int a, int e) {
        if (!ok || !is_name(t, a))
        {
            ok = false;
            return;
        }
        const char *name = copy_span(t, tstart(t, a), tend(t, a));
        int k = a + 1;

        if (k < e && !is_word(t, k, "default") && !is_word(t, k, "not") && !is_word(t, k, "null"))
        {
            const int32_t mark = t.edits.n;
            int after = translate_type(t, k, true);

            if (after == k)
                after = next_same(t, k);
            while (after < e && is_char(t, after, '('))
                after = next_same(t, after);
            piece(name, "TYPE", render(t, tstart(t, k), tend(t, after - 1), mark));
            k = after;
        }
        while (ok && k < e)
        {
            if (is_word(t, k, "default"))
            {
                int d = k + 1;

                while (d < e && !is_word(t, d, "not") && !is_word(t, d, "null"))
                    d = next_same(t, d);
                if (d == k + 1)
                {
                    ok = false;
                    return;
                }
                const int32_t mark = t.edits.n;

                translate_tokens_of(t, k + 1, d);
                piece(name, "SET DEFAULT", render(t, tstart(t, k + 1), tend(t, d - 1), mark));
                k = d;
            }
            else if (is_word(t, k, "not") && is_word(t, k + 1, "null"))
            {
                piece(name, "SET NOT NULL", nullptr);
                k += 2;
            }
            else if (is_word(t, k, "null"))
            {
                piece(name, "DROP NOT NULL", nullptr);
                k++;
            }
            else
                ok = false;
        }
    };

    if (list)
        each_element(t, i + 1, column);
    else
        column(i + 1, last + 1);
    t.edits.n = first_edit;
    if (!ok || b.len == 0)
        return false;
    replace(t, tstart(t, i), tend(t, last), b.data);
    for (int k = i; k <= last; k++)
        t.claimed[k] = true;
    return true;
}

/* ALTER TABLE name ...: ADD/MODIFY lists, DROP lists, constraint states, storage clauses. */
void translate_alter_table(tx &t, int i, int end)
{
    i = skip_qualified_name(t, i);
    while (i < end)
    {
        if (is_word(t, i, "add") && is_char(t, i + 1, '(') && t.match[i + 1] > 0 && t.match[i + 1] < end)
        {
            /* ADD (a t1, b t2) → ADD a t1, ADD b t2 */
            const int open = i + 1;
            const char *add = tr_printf(" %s", in_case_of(t, i, "ADD"));

            each_element(t, open, [&](int a, int b) {
                translate_table_element(t, a, b, true);
                if (a > open + 1)
                    insert_at(t, tend(t, a - 1), add);
            });
            replace_tok(t, open, "");
            replace_tok(t, t.match[open], "");
            note(t, tstart(t, i), "ADD ( ... )", "rewritten as one ADD per element");
            i = t.match[open] + 1;
            continue;
        }
        if (is_word(t, i, "add"))
        {
            int k = i + 1;

            if (is_word(t, k, "column"))
                k++;
            int e = k;

            while (e < end && !is_char(t, e, ','))
                e = next_same(t, e);
            translate_table_element(t, k, e, true);
            i = e;
            continue;
        }
        if (is_word(t, i, "modify") && !is_word(t, i + 1, "constraint") &&
            !is_word(t, i + 1, "primary") && !is_word(t, i + 1, "partition"))
        {
            const bool list = is_char(t, i + 1, '(') && t.match[i + 1] > 0;
            const int last = list ? t.match[i + 1] : end - 1;

            if (translate_modify(t, i, list, last))
                note(t, tstart(t, i), "MODIFY", "rewritten as ALTER COLUMN");
            else
                note(t, tstart(t, i), "MODIFY", "left: a MODIFY clause this translator does not take");
            i = last + 1;
            continue;
        }
        if (is_word(t, i, "drop") && is_char(t, i + 1, '(') && t.match[i + 1] > 0)
        {
            const int open = i + 1;
            const char *drop = tr_printf(" %s", in_case_of(t, i, "DROP COLUMN"));

            replace_tok(t, i, in_case_of(t, i, "DROP COLUMN"));
            each_element(t, open, [&](int a, int b) {
                if (a > open + 1)
                    insert_at(t, tend(t, a - 1), drop);
            });
            replace_tok(t, open, "");
            replace_tok(t, t.match[open], "");
            note(t, tstart(t, i), "DROP ( ... )", "rewritten as one DROP COLUMN per column");
            i = t.match[open] + 1;
            if (is_word(t, i, "cascade") && is_word(t, i + 1, "constraints"))
            {
                /* each DROP COLUMN takes the constraints that name its column */
                drop_tokens(t, i, i + 1);
                each_element(t, open, [&](int a, int b) {
                    insert_at(t, tend(t, b - 1), tr_printf(" %s", in_case_of(t, i, "CASCADE")));
                });
                i += 2;
            }
            continue;
        }
        if ((is_word(t, i, "enable") || is_word(t, i, "disable")) &&
            (is_word(t, i + 1, "constraint") || is_word(t, i + 2, "constraint") ||
             is_word(t, i + 1, "primary") || is_word(t, i + 1, "unique")))
        {
            const bool enable = is_word(t, i, "enable");
            const bool validate = is_word(t, i + 1, "validate");

            if (enable && (is_word(t, i + 1, "constraint") || validate) &&
                is_word(t, i + (validate ? 2 : 1), "constraint"))
            {
                replace(t, tstart(t, i), tend(t, i + (validate ? 1 : 0)), in_case_of(t, i, "VALIDATE"));
                note(t, tstart(t, i), "ENABLE CONSTRAINT",
                     "rewritten as VALIDATE CONSTRAINT (checks and foreign keys; other constraints are always enabled)");
            }
            else
                note(t, tstart(t, i), enable ? "ENABLE NOVALIDATE CONSTRAINT" : "DISABLE CONSTRAINT",
                     "left: PostgreSQL constraints cannot be disabled or left unchecked");
            i = next_same(t, i);
            continue;
        }
        if ((is_word(t, i, "enable") || is_word(t, i, "disable")) && is_word(t, i + 1, "all") &&
            is_word(t, i + 2, "triggers"))
        {
            replace(t, tstart(t, i + 1), tend(t, i + 2), in_case_of(t, i, "TRIGGER ALL"));
            note(t, tstart(t, i), "ENABLE/DISABLE ALL TRIGGERS", "rewritten as ENABLE/DISABLE TRIGGER ALL");
            i += 3;
            continue;
        }
        int next = drop_physical_clauses(t, i, end);

        i = next > i ? next : next_same(t, i);
    }
}

/* CREATE SEQUENCE / ALTER SEQUENCE options. */
void translate_sequence_options(tx &t, int i, int end)
{
    for (; i < end; i = next_same(t, i))
    {
        const char *written = copy_span(t, tstart(t, i), tend(t, i));

        if (is_word(t, i, "nocache"))
        {
            replace_tok(t, i, in_case_of(t, i, "CACHE 1"));
            note(t, tstart(t, i), written, "rewritten as CACHE 1");
        }
        else if (is_word(t, i, "nocycle") || is_word(t, i, "nomaxvalue") || is_word(t, i, "nominvalue"))
        {
            const char *to = in_case_of(t, i, tr_printf("no %s", written + 2));

            replace_tok(t, i, to);
            note(t, tstart(t, i), written, tr_printf("rewritten as %s", to));
        }
        else if (is_word(t, i, "order") || is_word(t, i, "noorder") || is_word(t, i, "keep") ||
                 is_word(t, i, "nokeep") || is_word(t, i, "noscale") || is_word(t, i, "session") ||
                 is_word(t, i, "global") || is_word(t, i, "noextend") || is_word(t, i, "noshard"))
        {
            drop_tokens(t, i, i);
            note(t, tstart(t, i), written, "dropped: no PostgreSQL equivalent");
        }
        else if ((is_word(t, i, "maxvalue") || is_word(t, i, "minvalue")) &&
                 (is_kind(t, i + 1, tr_kind::number) ||
                  (is_char(t, i + 1, '-') && is_kind(t, i + 2, tr_kind::number))))
        {
            const int num = is_char(t, i + 1, '-') ? i + 2 : i + 1;

            /* Oracle's limits go to 28 digits; PostgreSQL's are those of bigint. */
            if (tlen(t, num) > 18)
            {
                const char *to = in_case_of(t, i, tr_printf("no %s", written));

                replace(t, tstart(t, i), tend(t, num), to);
                note(t, tstart(t, i), written, tr_printf("rewritten as %s (the value is beyond bigint)", to));
                i = num;
            }
        }
    }
}

/* ALTER SESSION SET parameter = value ...: the matching SET statements. */
void translate_alter_session(tx &t, int s, int end)
{
    struct setting
    {
        const char *oracle;
        const char *postgres;
    };
    static constexpr setting SETTINGS[] = {
        {"nls_date_format", "zarvik.nls_date_format"},
        {"nls_date_language", "zarvik.nls_date_language"},
        {"nls_numeric_characters", "zarvik.nls_numeric_characters"},
        {"nls_timestamp_format", "zarvik.nls_timestamp_format"},
        {"nls_timestamp_tz_format", "zarvik.nls_timestamp_tz_format"},
        {"nls_currency", "zarvik.nls_currency"},
        {"nls_iso_currency", "zarvik.nls_iso_currency"},
    };
    if (!is_word(t, s + 2, "set"))
    {
        note(t, tstart(t, s), "ALTER SESSION", "left: only ALTER SESSION SET is translated");
        return;
    }
    strbuf b = {};

    for (int i = s + 3; i < end;)
    {
        if (!is_kind(t, i, tr_kind::word) || !is_op(t, i + 1, "="))
        {
            note(t, tstart(t, i), "ALTER SESSION SET", "left: not a parameter = value list");
            return;
        }
        int v = i + 2;
        int ve = v;

        while (ve < end && !(is_kind(t, ve, tr_kind::word) && is_op(t, ve + 1, "=")))
            ve = next_same(t, ve);
        if (ve == v)
        {
            note(t, tstart(t, i), "ALTER SESSION SET", "left: a parameter without value");
            return;
        }
        const char *value = copy_span(t, tstart(t, v), tend(t, ve - 1));
        const char *set = nullptr;

        for (const setting &x : SETTINGS)
            if (is_word(t, i, x.oracle))
                set = tr_printf("SET %s = %s", x.postgres, value);
        if (is_word(t, i, "time_zone"))
        {
            const char *z = ttext(t, v);

            if (ve == v + 1 && T(t, v).kind == tr_kind::string && (z[1] == '+' || z[1] == '-'))
                /* An offset: as an interval, which counts east of Greenwich as Oracle does. */
                set = tr_printf("SET TIME ZONE INTERVAL %s HOUR TO MINUTE", value);
            else if (ve == v + 1 && is_word(t, v, "local"))
                set = "SET TIME ZONE LOCAL";
            else if (ve == v + 1 && is_word(t, v, "dbtimezone"))
                set = "SET TIME ZONE DEFAULT";
            else if (ve == v + 1 && T(t, v).kind == tr_kind::string)
                set = tr_printf("SET TIME ZONE %s", value);
        }
        if (is_word(t, i, "current_schema") && ve == v + 1 && is_name(t, v))
            set = tr_printf("SET search_path = %s", value);
        if (set == nullptr)
        {
            note(t, tstart(t, i), copy_span(t, tstart(t, i), tend(t, i)),
                 "left: no PostgreSQL setting corresponds");
            return;
        }
        if (b.len > 0)
            sb_adds(b, "; ");
        sb_adds(b, set);
        note(t, tstart(t, i), tr_printf("ALTER SESSION SET %s", copy_span(t, tstart(t, i), tend(t, i))),
             tr_printf("rewritten as %s", set));
        i = ve;
    }
    if (b.len > 0)
        replace(t, tstart(t, s), tend(t, end - 1), b.data);
}

/* ---- queries ---- */

/* The clauses of one query block, as token indexes (-1: absent). */
struct block
{
    int select;
    int end;      /* first token after the block */
    int from;
    int where;
    int start_with;
    int connect;
    int group;
    int having;
    int order;
    int limit_like; /* FETCH, OFFSET, LIMIT, FOR UPDATE */
    bool distinct;
    bool set_operand; /* next to UNION, INTERSECT, MINUS or EXCEPT */
    bool siblings;    /* the ORDER BY is ORDER SIBLINGS BY */
};

bool is_set_operator(const tx &t, int i)
{
    return is_word(t, i, "union") || is_word(t, i, "intersect") || is_word(t, i, "minus") ||
           is_word(t, i, "except");
}

block read_block(const tx &t, int select, int end)
{
    block b = {select, end, -1, -1, -1, -1, -1, -1, -1, -1, false, false, false};
    int i = select + 1;

    b.distinct = is_word(t, i, "distinct") || is_word(t, i, "unique");
    b.set_operand = is_set_operator(t, select - 1) || (is_char(t, select - 1, '(') && is_set_operator(t, select - 2));
    for (; i < end; i = next_same(t, i))
    {
        if (is_char(t, i, ')') || is_char(t, i, ';'))
            break;
        if (is_set_operator(t, i))
        {
            b.set_operand = true;
            break;
        }
        if (is_word(t, i, "from") && b.from < 0)
            b.from = i;
        else if (is_word(t, i, "where") && b.where < 0)
            b.where = i;
        else if (is_word(t, i, "start") && is_word(t, i + 1, "with"))
            b.start_with = i;
        else if (is_word(t, i, "connect") && is_word(t, i + 1, "by"))
            b.connect = i;
        else if (is_word(t, i, "group") && is_word(t, i + 1, "by"))
            b.group = i;
        else if (is_word(t, i, "having"))
            b.having = i;
        else if (is_word(t, i, "order") && is_word(t, i + 1, "by"))
            b.order = i;
        else if (is_word(t, i, "order") && is_word(t, i + 1, "siblings") && is_word(t, i + 2, "by"))
        {
            b.order = i;
            b.siblings = true;
        }
        else if ((is_word(t, i, "fetch") || is_word(t, i, "offset") || is_word(t, i, "limit") ||
                  (is_word(t, i, "for") && is_word(t, i + 1, "update"))) && b.limit_like < 0)
            b.limit_like = i;
    }
    b.end = i;
    return b;
}

/* The first clause start after position i in the block, or the block's end. */
int clause_end(const block &b, int i)
{
    int e = b.end;

    for (int c : {b.from, b.where, b.start_with, b.connect, b.group, b.having, b.order, b.limit_like})
        if (c > i && c < e)
            e = c;
    return e;
}

/* The top-level conjuncts of a condition in [i, e): split at AND, but not BETWEEN's AND. */
template <typename F>
void each_conjunct(const tx &t, int i, int e, F &&f)
{
    int start = i;
    bool between = false;

    for (int k = i; k < e; k = next_same(t, k))
    {
        if (is_word(t, k, "between"))
            between = true;
        else if (is_word(t, k, "and"))
        {
            if (between)
                between = false;
            else
            {
                f(start, k);
                start = k + 1;
            }
        }
    }
    f(start, e);
}


/* ROWNUM <= n, ROWNUM < n, ROWNUM = 1 (and mirrored): the LIMIT it stands for, or nullptr. */
const char *rownum_limit(const tx &t, int a, int e)
{
    if (e - a < 3)
        return nullptr;
    int r, v;
    const char *op;

    if (is_word(t, a, "rownum"))
    {
        r = a;
        v = a + 2;
        op = copy_span(t, tstart(t, a + 1), tend(t, a + 1));
    }
    else if (is_word(t, e - 1, "rownum"))
    {
        r = e - 1;
        v = a;
        const char *o = copy_span(t, tstart(t, e - 2), tend(t, e - 2));

        op = strcmp(o, ">=") == 0 ? "<=" : strcmp(o, ">") == 0 ? "<" : strcmp(o, "=") == 0 ? "=" : "";
    }
    else
        return nullptr;
    const int vs = (r == a) ? v : a;
    const int ve = (r == a) ? e : e - 2;

    if (ve <= vs || has_word_in(t, vs, ve, "rownum"))
        return nullptr;
    const char *value = copy_span(t, tstart(t, vs), tend(t, ve - 1));
    const bool literal = (ve == vs + 1 && T(t, vs).kind == tr_kind::number);

    if (strcmp(op, "<=") == 0)
        return value;
    if (strcmp(op, "<") == 0)
        return literal && tlen(t, vs) < 10 ? tr_printf("%ld", atol(value) - 1)
                                           : tr_printf("(%s) - 1", value);
    if (strcmp(op, "=") == 0 && literal && strcmp(value, "1") == 0)
        return "1";
    return nullptr;
}

/* The token before the closing parenthesis or end of a block, where a LIMIT goes. */
void add_limit(tx &t, int last, const char *limit)
{
    insert_at(t, tend(t, last), tr_printf(" LIMIT %s", limit));
}

bool block_has_aggregate(const tx &t, const block &b)
{
    const int e = b.from > 0 ? b.from : b.end;

    for (int k = b.select + 1; k < e; k = next_in_block(t, k))
        if (is_any_word(t, k, AGGREGATES) && is_char(t, k + 1, '('))
            return true;
    return false;
}

/* ROWNUM in one query block. */
void translate_rownum(tx &t, const block &b)
{
    bool any = false;

    for (int k = b.select; k < b.end; k = next_in_block(t, k))
        if (is_word(t, k, "rownum") && !is_char(t, k - 1, '.'))
            any = true;
    if (!any)
        return;
    /* In the select list: the row's number in the result before ordering. */
    const int list_end = b.from > 0 ? b.from : b.end;

    for (int k = b.select + 1; k < list_end; k = next_same(t, k))
        if (is_word(t, k, "rownum") && !is_char(t, k - 1, '.') && b.group < 0 && !b.distinct)
        {
            replace_tok(t, k, "row_number() OVER ()");
            note(t, tstart(t, k), "ROWNUM", "rewritten as row_number() OVER ()");
        }
    /* In the WHERE clause: a row limit. */
    if (b.where > 0)
    {
        const int we = clause_end(b, b.where);
        int conjuncts = 0, found_a = -1, found_e = -1;
        const char *limit = nullptr;

        each_conjunct(t, b.where + 1, we, [&](int a, int e) {
            conjuncts++;
            const char *l = rownum_limit(t, a, e);

            if (l != nullptr && limit == nullptr)
            {
                limit = l;
                found_a = a;
                found_e = e;
            }
        });
        const char *why = nullptr;

        if (limit == nullptr)
            why = "left: only ROWNUM <= n, < n and = 1 among the AND-ed conditions become a LIMIT";
        else if (b.order > 0 || b.group > 0 || b.having > 0 || b.distinct || b.connect > 0 ||
                 b.limit_like > 0 || block_has_aggregate(t, b))
            why = "left: the ROWNUM limit applies before ORDER BY, GROUP BY, DISTINCT or aggregates";
        else if (b.set_operand)
            why = "left: a ROWNUM limit on one query of a set operation";
        if (why != nullptr)
        {
            note(t, tstart(t, b.where), "ROWNUM", why);
            return;
        }
        /* The condition goes: with its AND, or with the WHERE when it is the only one. */
        if (conjuncts == 1)
            drop_tokens(t, b.where, we - 1);
        else if (found_a == b.where + 1)
            drop_tokens(t, found_a, found_e);
        else
            drop_tokens(t, found_a - 1, found_e - 1);
        /* The top-n idiom: the only condition over one ordered subquery limits that subquery. */
        const int f = b.from + 1;

        if (conjuncts == 1 && is_char(t, f, '(') && t.match[f] > 0 && is_word(t, f + 1, "select") &&
            (t.match[f] + 1 == b.where || t.match[f] + 2 == b.where ||
             (is_word(t, t.match[f] + 1, "as") && t.match[f] + 3 == b.where)))
        {
            block inner = read_block(t, f + 1, t.match[f]);

            if (inner.order > 0 && inner.limit_like < 0 && !inner.set_operand)
            {
                add_limit(t, t.match[f] - 1, limit);
                note(t, tstart(t, b.where), "ROWNUM", "rewritten as a LIMIT on the ordered subquery");
                return;
            }
        }
        add_limit(t, b.end - 1, limit);
        note(t, tstart(t, b.where), "ROWNUM", "rewritten as LIMIT");
    }
    for (int k = list_end; k < b.end; k = next_in_block(t, k))
        if (is_word(t, k, "rownum") && !is_char(t, k - 1, '.') && (b.where < 0 || k < b.where ||
                                                                   k >= clause_end(b, b.where)))
            note(t, tstart(t, k), "ROWNUM", "left: a ROWNUM use without PostgreSQL form");
}

/* A subquery in FROM without alias: PostgreSQL before 16 needs one. */
void alias_subqueries(tx &t, const block &b)
{
    if (b.from < 0)
        return;
    const int e = clause_end(b, b.from);

    for (int k = b.from + 1; k < e; k = next_same(t, k))
    {
        if (!is_char(t, k, '(') || t.match[k] < 0 || !(is_word(t, k + 1, "select") || is_word(t, k + 1, "with")))
            continue;
        if (!(is_char(t, k - 1, ',') || k - 1 == b.from || is_word(t, k - 1, "join")))
            continue;
        const int after = t.match[k] + 1;

        if (after >= e || is_char(t, after, ',') || is_word(t, after, "join") || is_word(t, after, "left") ||
            is_word(t, after, "right") || is_word(t, after, "inner") || is_word(t, after, "full") ||
            is_word(t, after, "cross") || is_word(t, after, "natural") || is_word(t, after, "on") ||
            is_word(t, after, "where"))
        {
            t.subqueries++;
            insert_at(t, tend(t, t.match[k]), tr_printf(" zk_sub%d", t.subqueries));
            note(t, tend(t, t.match[k]), "subquery without alias", tr_printf("named zk_sub%d", t.subqueries));
        }
    }
}

/* Whether a (+) follows name.column at i: the tokens ( + ). */
bool is_outer_mark(const tx &t, int i)
{
    return is_char(t, i, '(') && is_char(t, i + 1, '+') && is_char(t, i + 2, ')');
}

/* ---- (+) outer joins ---- */

constexpr int MAX_JOIN_ITEMS = 32;
constexpr int MAX_CONJUNCTS = 64;

/* Words of a condition that are not column names. */
constexpr const char *CONDITION_WORDS[] = {
    "and", "or", "not", "null", "is", "like", "between", "in", "escape", "true", "false", "case",
    "when", "then", "else", "end", "date", "timestamp", "interval", "sysdate", "systimestamp",
    "user", "current_date", "current_timestamp", "localtimestamp", nullptr,
};

struct join_item
{
    int a, e;            /* tokens [a, e) of the FROM item */
    int name;            /* token of the name that columns are qualified with */
    bool optional;       /* the (+) side of some condition */
    bool placed;
    uint64_t deps;       /* items its join conditions refer to */
};

struct conjunct
{
    int a, e;
    int optional;        /* the item its (+) marks are on, or -1 */
    uint64_t refs;       /* items it refers to */
};

/* The item whose name qualifies the column at i (the name before the dot), or -1. */
int item_of_qualifier(const tx &t, const join_item *items, int n, int q)
{
    for (int k = 0; k < n; k++)
    {
        const int m = items[k].name;

        if (tlen(t, m) == tlen(t, q) && T(t, m).kind == T(t, q).kind &&
            (T(t, q).kind == tr_kind::qident ? memcmp(ttext(t, m), ttext(t, q), tlen(t, q)) == 0
                                             : strncasecmp(ttext(t, m), ttext(t, q), tlen(t, q)) == 0))
            return k;
    }
    return -1;
}

/*
 * Oracle's (+) marks in the WHERE clause of a block whose FROM is a list of tables: each table
 * marked becomes a LEFT JOIN after the tables its conditions refer to, with those conditions
 * (constant ones on its columns too) as its ON clause; the other conditions stay in WHERE.
 * Returns nullptr when done, or why it was left.
 */
const char *translate_outer_joins(tx &t, const block &b)
{
    if (b.from < 0 || b.connect > 0 || b.start_with > 0)
        return "left: (+) in a query without a plain FROM list";
    const int from_end = clause_end(b, b.from);
    join_item items[MAX_JOIN_ITEMS];
    int n = 0;

    /* The FROM items: names with an optional alias. */
    for (int k = b.from + 1, start = k; k <= from_end; k = next_same(t, k))
    {
        if (k < from_end && !is_char(t, k, ','))
        {
            if (is_word(t, k, "join") || is_char(t, k, '(') || is_word(t, k, "lateral"))
                return "left: (+) with ANSI joins or subqueries in FROM (Oracle refuses the mixture with joins)";
            continue;
        }
        if (n == MAX_JOIN_ITEMS || k == start)
            return "left: a FROM list this translator does not take";
        const int after_name = skip_qualified_name(t, start);

        if (after_name == start || (after_name != k && !(after_name + 1 == k && is_name(t, after_name))))
            return "left: a FROM list this translator does not take";
        items[n++] = join_item{start, k, k - 1, false, false, 0};
        start = k + 1;
    }
    /* The conditions, and the table each one's marks are on. */
    const int where_end = clause_end(b, b.where);
    conjunct conds[MAX_CONJUNCTS];
    int nconds = 0;
    const char *why = nullptr;

    each_conjunct(t, b.where + 1, where_end, [&](int a, int e) {
        if (why != nullptr)
            return;
        if (nconds == MAX_CONJUNCTS)
        {
            why = "left: too many conditions";
            return;
        }
        conjunct c = {a, e, -1, 0};
        bool marked = false;

        for (int k = a; k < e; k++)
        {
            if (is_outer_mark(t, k))
                marked = true;
            if (is_word(t, k, "or") || is_word(t, k, "select") || is_word(t, k, "in"))
                c.optional = -2;
        }
        if (marked && c.optional == -2)
        {
            why = "left: a (+) condition with OR, IN or a subquery (Oracle refuses them)";
            return;
        }
        for (int k = a; k < e; k++)
        {
            if (!is_name(t, k) || is_char(t, k - 1, '.') || is_char(t, k + 1, '('))
                continue;
            if (is_char(t, k + 1, '.'))
            {
                /* a.col or s.a.col: the name just before the column's dot */
                int q = k;

                while (is_char(t, q + 1, '.') && is_name(t, q + 2) && is_char(t, q + 3, '.'))
                    q += 2;
                const int item = item_of_qualifier(t, items, n, q);
                const int col_end = q + 3;

                if (item < 0)
                {
                    if (marked)
                        why = "left: a (+) condition names a table not in FROM";
                    return;
                }
                if (is_outer_mark(t, col_end))
                {
                    if (c.optional >= 0 && c.optional != item)
                    {
                        why = "left: (+) on two tables in one condition (Oracle refuses it)";
                        return;
                    }
                    c.optional = item;
                }
                else
                    c.refs |= uint64_t{1} << item;
                k = col_end - 1;
                continue;
            }
            if (marked && !is_any_word(t, k, CONDITION_WORDS))
            {
                why = "left: a (+) condition with a column not qualified by its table";
                return;
            }
        }
        if (c.optional >= 0)
        {
            c.refs &= ~(uint64_t{1} << c.optional);
            items[c.optional].optional = true;
            items[c.optional].deps |= c.refs;
        }
        conds[nconds++] = c;
    });
    if (why != nullptr)
        return why;
    for (int k = 0; k < n; k++)
        if (items[k].optional && items[k].deps == 0)
            return "left: a (+) table joined by constant conditions only";
    /* The new FROM: the other tables in their order, then each marked one after its tables. */
    strbuf from = {};
    int placed = 0;

    for (int k = 0; k < n; k++)
        if (!items[k].optional)
        {
            if (placed++ > 0)
                sb_adds(from, tr_printf(" %s ", in_case_of(t, b.from, "CROSS JOIN")));
            sb_add(from, ttext(t, items[k].a), tend(t, items[k].e - 1) - tstart(t, items[k].a));
            items[k].placed = true;
        }
    if (placed == 0)
        return "left: every table of FROM is on a (+) side";
    uint64_t done = 0;

    for (int k = 0; k < n; k++)
        if (items[k].placed)
            done |= uint64_t{1} << k;
    for (bool progress = true; progress;)
    {
        progress = false;
        for (int k = 0; k < n; k++)
        {
            if (items[k].placed || (items[k].deps & ~done) != 0)
                continue;
            sb_adds(from, tr_printf(" %s ", in_case_of(t, b.from, "LEFT JOIN")));
            sb_add(from, ttext(t, items[k].a), tend(t, items[k].e - 1) - tstart(t, items[k].a));
            sb_adds(from, tr_printf(" %s ", in_case_of(t, b.from, "ON")));
            int written = 0;

            for (int c = 0; c < nconds; c++)
            {
                if (conds[c].optional != k)
                    continue;
                const int32_t mark = t.edits.n;

                translate_tokens_of(t, conds[c].a, conds[c].e);
                for (int m = conds[c].a; m < conds[c].e; m++)
                    if (is_outer_mark(t, m))
                        replace(t, tend(t, m - 1), tend(t, m + 2), "");
                if (written++ > 0)
                    sb_adds(from, tr_printf(" %s ", in_case_of(t, b.from, "AND")));
                sb_adds(from, render(t, tstart(t, conds[c].a), tend(t, conds[c].e - 1), mark));
                for (int m = conds[c].a; m < conds[c].e; m++)
                    t.claimed[m] = true;
            }
            items[k].placed = true;
            done |= uint64_t{1} << k;
            progress = true;
        }
    }
    for (int k = 0; k < n; k++)
        if (!items[k].placed)
            return "left: (+) conditions that join tables in a circle (Oracle refuses them)";
    /* The conditions moved to ON leave WHERE: each with the AND toward a condition that stays. */
    int first_kept = -1;

    for (int c = 0; c < nconds; c++)
        if (conds[c].optional < 0)
        {
            first_kept = c;
            break;
        }
    if (first_kept < 0)
        drop_tokens(t, b.where, where_end - 1);
    else
        for (int c = 0; c < nconds; c++)
        {
            if (conds[c].optional < 0)
                continue;
            if (c < first_kept)
                drop_tokens(t, conds[c].a, conds[c].e);      /* with the AND after it */
            else
                drop_tokens(t, conds[c].a - 1, conds[c].e - 1); /* with the AND before it */
        }
    replace(t, tstart(t, b.from + 1), tend(t, from_end - 1), from.data);
    for (int k = b.from + 1; k < from_end; k++)
        t.claimed[k] = true;
    note(t, tstart(t, b.where), "(+) outer join", "rewritten as LEFT JOIN ... ON");
    return nullptr;
}

/* ---- hierarchical queries ---- */

/* A column of the hierarchy's table at i, written bare or qualified by its alias: its last token. */
int column_ref_end(const tx &t, int i, int alias)
{
    if (!is_name(t, i) || is_char(t, i - 1, '.') || is_char(t, i + 1, '('))
        return -1;
    if (is_char(t, i + 1, '.'))
    {
        if (is_name(t, i + 2) && !is_char(t, i + 3, '(') && tlen(t, i) == tlen(t, alias) &&
            strncasecmp(ttext(t, i), ttext(t, alias), tlen(t, i)) == 0)
            return i + 2;
        return -1;
    }
    static constexpr const char *NOT_COLUMNS[] = {"prior", "level", "connect_by_isleaf", "connect_by_root",
                                                  "connect_by_iscycle", "rownum", nullptr};
    if (is_any_word(t, i, CONDITION_WORDS) || is_any_word(t, i, NOT_COLUMNS))
        return -1;
    return i;
}

/* The column name of the reference ending at last. */
const char *column_name(const tx &t, int last)
{
    return copy_span(t, tstart(t, last), tend(t, last));
}

/*
 * The text of [a, e) with its columns read from the row child (a prefix such as zk_c), PRIOR
 * columns from the row parent, and LEVEL as the parent's level plus one: a CONNECT BY condition
 * or an expression moved into the recursive part of the query.
 */
const char *rewrite_for_rows(tx &t, int a, int e, int alias, const char *child, const char *parent)
{
    const int32_t mark = t.edits.n;

    translate_tokens_of(t, a, e);
    for (int k = a; k < e; k++)
    {
        if (is_word(t, k, "prior"))
        {
            const int last = column_ref_end(t, k + 1, alias);

            if (last < 0)
                continue;
            replace(t, tstart(t, k), tend(t, last), tr_printf("%s.%s", parent, column_name(t, last)));
            k = last;
        }
        else if (is_word(t, k, "level") && !is_char(t, k - 1, '.'))
            replace_tok(t, k, tr_printf("(%s.zk_level + 1)", parent));
        else
        {
            const int last = column_ref_end(t, k, alias);

            if (last < 0)
                continue;
            replace(t, tstart(t, k), tend(t, last), tr_printf("%s.%s", child, column_name(t, last)));
            k = last;
        }
    }
    return render(t, tstart(t, a), tend(t, e - 1), mark);
}

/*
 * SELECT ... FROM table [alias] [WHERE ...] [START WITH ...] CONNECT BY [NOCYCLE] ...
 * [ORDER [SIBLINGS] BY ...] → WITH RECURSIVE over the table: the rows of START WITH, then
 * their children, each carrying its level, the path of keys (which orders the rows depth-first
 * as Oracle returns them, siblings by ORDER SIBLINGS BY, and ends a walk that comes back to a
 * row it passed), SYS_CONNECT_BY_PATH texts and CONNECT_BY_ROOT values.  WHERE filters the
 * rows of the hierarchy, as in Oracle.  Returns nullptr when done, or why it was left.
 */
const char *translate_hierarchy(tx &t, const block &b)
{
    if (b.from < 0 || b.group > 0 || b.having > 0 || b.set_operand || b.limit_like > 0 || b.distinct)
        return "left: a hierarchical query with joins, grouping, DISTINCT, a row limit or set operators";
    if (is_char(t, b.select - 1, ')'))
        return "left: a hierarchical query after a WITH list";
    const int from_end = clause_end(b, b.from);
    const int name_end = skip_qualified_name(t, b.from + 1);

    if (name_end == b.from + 1 || !(name_end == from_end || (name_end + 1 == from_end && is_name(t, name_end))))
        return "left: a hierarchical query over more than one table";
    for (int k = b.select + 1; k < b.end; k = next_in_block(t, k))
        if (opens_subquery(t, k) || is_word(t, k, "rownum") || is_outer_mark(t, k) ||
            (is_word(t, k, "connect_by_iscycle") && !is_word(t, b.connect + 2, "nocycle")))
            return "left: a hierarchical query with a subquery, ROWNUM, (+) or CONNECT_BY_ISCYCLE without NOCYCLE";
    for (int k = b.select + 1; k < b.from; k = next_same(t, k))
        if (is_char(t, k, '*'))
            return "left: SELECT * of a hierarchical query (name the columns)";
    const int alias = from_end - 1;
    const char *table = copy_span(t, tstart(t, b.from + 1), tend(t, name_end - 1));
    const char *alias_text = copy_span(t, tstart(t, alias), tend(t, alias));
    int connect = b.connect + 2;
    const bool nocycle = is_word(t, connect, "nocycle");

    if (nocycle)
        connect++;
    const int connect_end = clause_end(b, b.connect);
    int key = -1;

    for (int k = connect; k < connect_end; k++)
        if (is_word(t, k, "prior"))
        {
            key = column_ref_end(t, k + 1, alias);
            break;
        }
    if (key < 0)
        return "left: CONNECT BY without PRIOR column";
    const char *key_name = column_name(t, key);
    auto kw = [&](const char *words) { return in_case_of(t, b.select, words); };

    /* ORDER SIBLINGS BY keys, ascending: each level's rows sort by them, then by the key. */
    strbuf sib_anchor = {}, sib_child = {};

    if (b.order > 0 && b.siblings)
    {
        const int order_end = clause_end(b, b.order);
        int start = b.order + 3;

        for (int k = start; k <= order_end; k = next_same(t, k))
        {
            if (k < order_end && (is_word(t, k, "desc") || is_word(t, k, "nulls")))
                return "left: ORDER SIBLINGS BY with DESC or NULLS";
            if (k < order_end && !is_char(t, k, ','))
                continue;
            int e = k;

            if (is_word(t, e - 1, "asc"))
                e--;
            if (e <= start)
                return "left: an ORDER SIBLINGS BY this translator does not take";
            const int32_t mark = t.edits.n;

            translate_tokens_of(t, start, e);
            sb_adds(sib_anchor, render(t, tstart(t, start), tend(t, e - 1), mark));
            sb_adds(sib_anchor, ", ");
            sb_adds(sib_child, rewrite_for_rows(t, start, e, alias, "zk_c", "zk_p"));
            sb_adds(sib_child, ", ");
            start = k + 1;
        }
    }
    /* The pseudo-columns of the select list, WHERE and ORDER BY, and the columns they add. */
    strbuf extra_anchor = {}, extra_child = {};
    int paths = 0, roots = 0;
    const int32_t outer_mark = t.edits.n;

    auto outer_part = [&](int a, int e) {
        for (int k = a; k < e; k++)
        {
            if (is_word(t, k, "level") && !is_char(t, k - 1, '.') && !is_char(t, k + 1, '('))
            {
                /* A select-list item of its own keeps its name. */
                const bool item = e == b.from && (is_char(t, k - 1, ',') || k == a) &&
                                  (is_char(t, k + 1, ',') || k + 1 == e);

                replace_tok(t, k, tr_printf(item ? "%s.zk_level AS level" : "%s.zk_level", alias_text));
            }
            else if (is_word(t, k, "sys_connect_by_path") && is_char(t, k + 1, '(') && t.match[k + 1] > 0)
            {
                const int close = t.match[k + 1];
                const int comma = argument_end(t, k + 2, close);

                if (comma >= close)
                    continue;
                paths++;
                const int32_t mark = t.edits.n;

                translate_tokens_of(t, k + 2, comma);
                const char *value = render(t, tstart(t, k + 2), tend(t, comma - 1), mark);
                const char *sep = copy_span(t, tstart(t, comma + 1), tend(t, close - 1));

                sb_adds(extra_anchor, tr_printf(", (%s)::text || (%s)::text AS zk_path%d", sep, value, paths));
                sb_adds(extra_child, tr_printf(", zk_p.zk_path%d || (%s)::text || (%s)::text", paths, sep,
                                               rewrite_for_rows(t, k + 2, comma, alias, "zk_c", "zk_p")));
                replace(t, tstart(t, k), tend(t, close), tr_printf("%s.zk_path%d", alias_text, paths));
                k = close;
            }
            else if (is_word(t, k, "connect_by_root"))
            {
                const int last = column_ref_end(t, k + 1, alias);

                if (last < 0)
                    continue;
                roots++;
                sb_adds(extra_anchor, tr_printf(", %s.%s AS zk_root%d", alias_text, column_name(t, last), roots));
                sb_adds(extra_child, tr_printf(", zk_p.zk_root%d", roots));
                replace(t, tstart(t, k), tend(t, last), tr_printf("%s.zk_root%d", alias_text, roots));
                k = last;
            }
            else if (is_word(t, k, "connect_by_iscycle"))
                /* 1 where a child of the row is also one of its ancestors */
                replace_tok(t, k, tr_printf("CASE WHEN EXISTS (SELECT FROM %s zk_c WHERE %s AND zk_c.%s OPERATOR(pg_catalog.=) ANY (%s.zk_keys)) THEN 1 ELSE 0 END",
                                            table, rewrite_for_rows(t, connect, connect_end, alias, "zk_c", alias_text),
                                            key_name, alias_text));
            else if (is_word(t, k, "connect_by_isleaf"))
                replace_tok(t, k, tr_printf("CASE WHEN EXISTS (SELECT FROM %s zk_c WHERE %s) THEN 0 ELSE 1 END",
                                            table, rewrite_for_rows(t, connect, connect_end, alias, "zk_c", alias_text)));
        }
    };
    const int list_start = b.select + 1;

    outer_part(list_start, b.from);
    if (b.where > 0)
        outer_part(b.where + 1, clause_end(b, b.where));
    if (b.order > 0 && !b.siblings)
        outer_part(b.order + 2, clause_end(b, b.order));
    /* The outer parts keep their text, with the edits above and the usual rewrites. */
    auto outer_text = [&](int a, int e) {
        const int32_t mark = t.edits.n;

        translate_tokens_of(t, a, e);
        for (int32_t k = outer_mark; k < mark; k++)
            if (t.edits.data[k].start >= tstart(t, a) && t.edits.data[k].end <= tend(t, e - 1))
                push(t.edits, t.edits.data[k]);
        return render(t, tstart(t, a), tend(t, e - 1), mark);
    };
    const char *list = outer_text(list_start, b.from);
    const char *where = b.where > 0 ? outer_text(b.where + 1, clause_end(b, b.where)) : nullptr;
    const char *order = (b.order > 0 && !b.siblings) ? outer_text(b.order + 2, clause_end(b, b.order)) : nullptr;
    const char *start_with = nullptr;

    if (b.start_with > 0)
    {
        const int32_t mark = t.edits.n;

        translate_tokens_of(t, b.start_with + 2, clause_end(b, b.start_with));
        start_with = render(t, tstart(t, b.start_with + 2), tend(t, clause_end(b, b.start_with) - 1), mark);
    }
    const char *join = rewrite_for_rows(t, connect, connect_end, alias, "zk_c", "zk_p");
    t.edits.n = outer_mark;

    strbuf q = {};

    sb_adds(q, tr_printf("%s zk_tree AS (%s %s.*, 1 AS zk_level, ARRAY[%s.%s] AS zk_keys", kw("WITH RECURSIVE"),
                         kw("SELECT"), alias_text, alias_text, key_name));
    if (sib_anchor.len > 0)
        sb_adds(q, tr_printf(", ARRAY[ROW(%s%s.%s)] AS zk_order", sib_anchor.data, alias_text, key_name));
    if (extra_anchor.len > 0)
        sb_adds(q, extra_anchor.data);
    sb_adds(q, tr_printf(" %s %s %s", kw("FROM"), table, alias_text));
    if (start_with != nullptr)
        sb_adds(q, tr_printf(" %s %s", kw("WHERE"), start_with));
    sb_adds(q, tr_printf(" %s %s zk_c.*, zk_p.zk_level + 1, zk_p.zk_keys || zk_c.%s", kw("UNION ALL"), kw("SELECT"),
                         key_name));
    if (sib_child.len > 0)
        sb_adds(q, tr_printf(", zk_p.zk_order || ROW(%szk_c.%s)", sib_child.data, key_name));
    if (extra_child.len > 0)
        sb_adds(q, extra_child.data);
    sb_adds(q, tr_printf(" %s %s zk_c %s zk_tree zk_p %s (%s) %s zk_c.%s OPERATOR(pg_catalog.=) ANY (zk_p.zk_keys)) ",
                         kw("FROM"), table, kw("JOIN"), kw("ON"), join, kw("AND NOT"), key_name));
    sb_adds(q, tr_printf("%s %s %s zk_tree %s", kw("SELECT"), list, kw("FROM"), alias_text));
    if (where != nullptr)
        sb_adds(q, tr_printf(" %s %s", kw("WHERE"), where));
    if (order != nullptr)
        sb_adds(q, tr_printf(" %s %s", kw("ORDER BY"), order));
    else
        sb_adds(q, tr_printf(" %s %s.%s", kw("ORDER BY"), alias_text, sib_anchor.len > 0 ? "zk_order" : "zk_keys"));
    replace(t, tstart(t, b.select), tend(t, b.end - 1), q.data);
    for (int k = b.select; k < b.end; k++)
        t.claimed[k] = true;
    note(t, tstart(t, b.connect), "CONNECT BY",
         nocycle ? "rewritten as WITH RECURSIVE, depth-first"
                 : "rewritten as WITH RECURSIVE, depth-first; a cycle ends its walk (Oracle raises ORA-01436)");
    return nullptr;
}

/*
 * FETCH FIRST p PERCENT ROWS ONLY → LIMIT of p percent of the rows the query has, rounded up
 * as Oracle does, counted by a scalar subquery over the same query without its order.
 */
void translate_fetch_percent(tx &t, const block &b)
{
    const int f = b.limit_like;

    if (f < 0 || !is_word(t, f, "fetch") || !(is_word(t, f + 1, "first") || is_word(t, f + 1, "next")))
        return;
    int p = f + 2;
    int pe = p;

    while (pe < b.end && !is_word(t, pe, "percent"))
        pe = next_same(t, pe);
    if (pe == p || pe >= b.end || !(is_word(t, pe + 1, "rows") || is_word(t, pe + 1, "row")) ||
        !is_word(t, pe + 2, "only") || pe + 3 != b.end)
        return;
    for (int k = b.select; k < f; k = next_in_block(t, k))
        if (opens_subquery(t, k) || is_word(t, k, "rownum"))
            return;
    const int body_end = b.order > 0 ? b.order : f;
    const int32_t mark = t.edits.n;

    translate_tokens_of(t, b.select, body_end);
    const char *query = render(t, tstart(t, b.select), tend(t, body_end - 1), mark);
    const char *percent = copy_span(t, tstart(t, p), tend(t, pe - 1));

    replace(t, tstart(t, f), tend(t, pe + 2),
            tr_printf("LIMIT (SELECT pg_catalog.int8(pg_catalog.ceil(pg_catalog.count(*) * (%s) / 100.0)) FROM (%s) zk_q)",
                      percent, query));
    for (int k = f; k < b.end; k++)
        t.claimed[k] = true;
    note(t, tstart(t, f), "FETCH ... PERCENT", "rewritten as a LIMIT counted from the query's rows");
}

/* Query blocks of a statement: ROWNUM, subquery aliases, the constructs only reported. */
void translate_queries(tx &t, int s, int end)
{
    /* Where query blocks end, to find the tokens no block holds in one pass. */
    int32_t *block_ends = static_cast<int32_t *>(tr_alloc(sizeof(int32_t) * (end - s + 1)));

    memset(block_ends, 0, sizeof(int32_t) * (end - s + 1));
    for (int k = s; k < end; k++)
    {
        if (!is_word(t, k, "select"))
            continue;
        tr_check_interrupts();
        block b = read_block(t, k, end);

        /* marks the block's span: counted once per token below */
        t.in_query[b.select] = true;
        block_ends[b.end - s]++;
        if (b.connect > 0)
        {
            const char *why = translate_hierarchy(t, b);

            if (why == nullptr)
            {
                k = b.end - 1;
                continue;
            }
            note(t, tstart(t, b.connect), "CONNECT BY", why);
        }
        translate_rownum(t, b);
        translate_fetch_percent(t, b);
        alias_subqueries(t, b);
        if (b.connect < 0 && b.start_with > 0)
            note(t, tstart(t, b.start_with), "START WITH", "left: START WITH without CONNECT BY");
        if (b.connect < 0)
            for (int m = b.select; m < b.end; m = next_in_block(t, m))
                if (is_word(t, m, "level") && !is_char(t, m - 1, '.') && !is_char(t, m + 1, '.') &&
                    !is_char(t, m + 1, '('))
                    note(t, tstart(t, m), "LEVEL", "refused: LEVEL outside a hierarchical query");
        if (b.where > 0)
            for (int m = b.where; m < clause_end(b, b.where); m = next_in_block(t, m))
                if (is_outer_mark(t, m))
                {
                    const char *why = translate_outer_joins(t, b);

                    if (why != nullptr)
                        note(t, tstart(t, m), "(+) outer join", why);
                    break;
                }
    }
    for (int k = s, open = 0; k < end; k++)
    {
        open -= block_ends[k - s];
        if (t.in_query[k])
            open++;
        if (is_word(t, k, "rownum") && open == 0 && !is_char(t, k - 1, '.') && !t.claimed[k] &&
            !is_word(t, s, "delete") && !is_word(t, s, "update"))
            note(t, tstart(t, k), "ROWNUM", "left: ROWNUM outside a query has no PostgreSQL form");
    }
    for (int k = s; k < end; k++)
        if (is_word(t, k, "percent") && (is_word(t, k + 1, "rows") || is_word(t, k + 1, "row")) && !t.claimed[k])
            note(t, tstart(t, k), "FETCH ... PERCENT", "left: a percentage row limit with OFFSET, WITH TIES or subqueries");
}

/* The constructs that stand alone, anywhere in a statement. */
void translate_tokens_of(tx &t, int s, int end)
{
    for (int i = s; i < end; i++)
    {
        if (t.claimed[i])
            continue;
        if (is_kind(t, i, tr_kind::string))
        {
            translate_q_literal(t, i);
            continue;
        }
        if (is_kind(t, i, tr_kind::number))
        {
            translate_float_literal(t, i);
            continue;
        }
        if (!is_kind(t, i, tr_kind::word))
            continue;
        translate_niladic(t, i);
        translate_sequence_call(t, i);
        translate_minus(t, i);
        translate_listagg(t, i);
    }
}

/* CAST(x AS type) with an Oracle type. */
void translate_casts(tx &t, int s, int end)
{
    for (int i = s; i < end; i++)
        if (is_word(t, i, "cast") && is_char(t, i + 1, '(') && t.match[i + 1] > 0)
        {
            const int close = t.match[i + 1];
            int k = i + 2;

            while (k < close && !is_word(t, k, "as"))
                k = next_same(t, k);
            if (k + 1 < close)
                translate_type(t, k + 1, false);
        }
}

/* Statements Oracle has and PostgreSQL has not, or not alike: why each is left, or nullptr. */
const char *oracle_only_statement(const tx &t, int s, int end)
{
    int k = s + 1;

    if (is_word(t, s, "create") && is_word(t, k, "or") && is_word(t, k + 1, "replace"))
        k += 2;
    if (is_word(t, s, "create") && is_word(t, k, "public"))
        k++;
    if ((is_word(t, s, "create") || is_word(t, s, "drop")) && is_word(t, k, "synonym"))
        return "left: PostgreSQL has no synonyms (a view, or the schema on the search_path)";
    if ((is_word(t, s, "create") || is_word(t, s, "drop")) && is_word(t, k, "database") && is_word(t, k + 1, "link"))
        return "left: database links have no PostgreSQL form (postgres_fdw or dblink)";
    if (is_word(t, s, "create") && is_word(t, k, "tablespace"))
        return "left: Oracle's tablespaces are not PostgreSQL's";
    if (is_word(t, s, "insert") && (is_word(t, k, "all") || is_word(t, k, "first")))
        return "left: a multi-table INSERT has no PostgreSQL form (one INSERT per table)";
    if (is_word(t, s, "alter") && is_word(t, k, "system"))
        return "left: ALTER SYSTEM takes other settings in PostgreSQL";
    if (is_word(t, s, "explain") && is_word(t, k, "plan"))
        return "left: EXPLAIN PLAN FOR has no PostgreSQL form (EXPLAIN)";
    if (is_word(t, s, "analyze") && (is_word(t, k, "table") || is_word(t, k, "index")))
        return "left: ANALYZE TABLE ... STATISTICS has no PostgreSQL form (ANALYZE t)";
    if (is_word(t, s, "purge") || is_word(t, s, "flashback"))
        return "left: PostgreSQL has no recycle bin";
    if (is_word(t, s, "merge"))
    {
        for (int m = s; m < end; m = next_same(t, m))
            if ((is_word(t, m, "delete") && is_word(t, m + 1, "where")) ||
                (is_word(t, m, "where") && m > s && has_word_in(t, s, m, "then")))
                return "left: the WHERE and DELETE WHERE of Oracle's MERGE branches have no PostgreSQL form";
        return nullptr;
    }
    return nullptr;
}

/*
 * SET a.col = ... after the SET at set (UPDATE t a, MERGE INTO t a): PostgreSQL names the target
 * columns without the table; target is the token that names it.
 */
void unqualify_set_list(tx &t, int set, int end, int target)
{
    for (int m = set + 1, item = set + 1; m <= end; m = next_same(t, m))
    {
        const bool last = m == end || is_word(t, m, "where") || is_word(t, m, "when") || is_word(t, m, "delete");

        if (m < end && !is_char(t, m, ',') && !last)
            continue;
        if (is_name(t, item) && is_char(t, item + 1, '.') && is_name(t, item + 2) && is_op(t, item + 3, "=") &&
            tlen(t, item) == tlen(t, target) && strncasecmp(ttext(t, item), ttext(t, target), tlen(t, item)) == 0)
        {
            replace(t, tstart(t, item), tstart(t, item + 2), "");
            note(t, tstart(t, item), "SET table.column", "the column is named without its table");
        }
        if (last)
            break;
        item = m + 1;
    }
}

/* The target of UPDATE name [alias] or MERGE INTO name [alias]: the token naming it, or -1. */
int dml_target(const tx &t, int name, int *after_target)
{
    const int after = skip_qualified_name(t, name);

    if (after == name)
        return -1;
    const bool alias = is_name(t, after) && !is_word(t, after, "set") && !is_word(t, after, "using");

    *after_target = alias ? after + 1 : after;
    return alias ? after : after - 1;
}

void unqualify_set_targets(tx &t, int s, int end)
{
    int k;
    const int target = dml_target(t, is_word(t, s, "merge") ? s + 2 : s + 1, &k);

    if (target < 0)
        return;
    if (is_word(t, s, "update"))
    {
        if (is_word(t, k, "set"))
            unqualify_set_list(t, k, end, target);
        return;
    }
    for (int m = k; m < end; m = next_same(t, m))
    {
        if (is_word(t, m, "update") && is_word(t, m + 1, "set"))
            unqualify_set_list(t, m + 1, end, target);
        /* INSERT (a.col, ...) of the NOT MATCHED branch */
        if (is_word(t, m, "insert") && is_char(t, m + 1, '(') && t.match[m + 1] > 0)
            each_element(t, m + 1, [&](int a, int e) {
                if (e == a + 3 && is_char(t, a + 1, '.') && tlen(t, a) == tlen(t, target) &&
                    strncasecmp(ttext(t, a), ttext(t, target), tlen(t, a)) == 0)
                    replace(t, tstart(t, a), tstart(t, a + 2), "");
            });
    }
    note(t, tstart(t, s), "MERGE", "kept: PostgreSQL runs MERGE from version 15 on");
}

/*
 * ROWNUM in DELETE and UPDATE, which have no LIMIT: the rows are picked by a subquery over the
 * same table, by their physical address (tableoid, ctid), with the other conditions and the
 * LIMIT; an UPDATE that sets a column to ROWNUM joins that subquery, numbered by row_number().
 * Returns nullptr when done or when there is no ROWNUM, else why it was left.
 */
const char *translate_dml_rownum(tx &t, int s, int end)
{
    bool any = false;

    for (int k = s; k < end; k++)
        if (is_word(t, k, "rownum") && !is_char(t, k - 1, '.'))
            any = true;
    if (!any)
        return nullptr;
    const bool update = is_word(t, s, "update");
    int k = s + 1;

    if (!update && is_word(t, k, "from"))
        k++;
    const int name = k;
    const int after = skip_qualified_name(t, name);

    if (after == name)
        return "left: a DELETE or UPDATE target this translator does not take";
    k = after;
    int alias = -1;

    if (is_name(t, k) && !is_word(t, k, "set") && !is_word(t, k, "where"))
        alias = k++;
    const int set = update ? k : -1;

    if (update && !is_word(t, set, "set"))
        return "left: an UPDATE this translator does not take";
    int where = -1;

    for (int m = k; m < end; m = next_same(t, m))
    {
        if (opens_subquery(t, m))
            return "left: ROWNUM in a DELETE or UPDATE with subqueries";
        if (is_word(t, m, "where") && where < 0)
            where = m;
        if (is_word(t, m, "returning") || is_word(t, m, "from") || is_word(t, m, "log"))
            return "left: ROWNUM in a DELETE or UPDATE with RETURNING, FROM or LOG ERRORS";
    }
    const int set_end = where > 0 ? where : end;
    bool numbered = false;

    if (update)
        for (int m = set + 1; m < set_end; m++)
            if (is_word(t, m, "rownum") && !is_char(t, m - 1, '.'))
                numbered = true;
    /* The WHERE conditions: one ROWNUM limit at most, the others kept for the subquery. */
    const char *limit = nullptr;
    strbuf other = {};
    const char *why = nullptr;

    if (where > 0)
        each_conjunct(t, where + 1, end, [&](int a, int e) {
            const char *l = rownum_limit(t, a, e);

            if (l != nullptr && limit == nullptr)
            {
                limit = l;
                return;
            }
            if (has_word_in(t, a, e, "rownum"))
                why = "left: only ROWNUM <= n, < n and = 1 among the AND-ed conditions become a LIMIT";
            const int32_t mark = t.edits.n;

            translate_tokens_of(t, a, e);
            sb_adds(other, other.len > 0 ? tr_printf(" %s ", in_case_of(t, where, "AND")) : "");
            sb_adds(other, render(t, tstart(t, a), tend(t, e - 1), mark));
        });
    if (why != nullptr)
        return why;
    const char *table = copy_span(t, tstart(t, name), tend(t, after - 1));
    const char *target = alias >= 0 ? copy_span(t, tstart(t, alias), tend(t, alias)) : copy_span(t, tstart(t, after - 1), tend(t, after - 1));
    strbuf inner = {};

    sb_adds(inner, tr_printf("SELECT tableoid AS zk_tableoid, ctid AS zk_ctid%s FROM %s%s%s",
                             numbered ? ", row_number() OVER () AS zk_rownum" : "", table,
                             alias >= 0 ? " " : "", alias >= 0 ? target : ""));
    if (other.len > 0)
        sb_adds(inner, tr_printf(" WHERE %s", other.data));
    if (limit != nullptr)
        sb_adds(inner, tr_printf(" LIMIT %s", limit));
    const char *tail = numbered
        ? tr_printf(" FROM (%s) zk_n WHERE %s.tableoid OPERATOR(pg_catalog.=) zk_n.zk_tableoid AND %s.ctid OPERATOR(pg_catalog.=) zk_n.zk_ctid",
                    inner.data, target, target)
        : tr_printf(" WHERE (tableoid, ctid) IN (%s)", inner.data);

    if (numbered)
        for (int m = set + 1; m < set_end; m++)
            if (is_word(t, m, "rownum") && !is_char(t, m - 1, '.'))
                replace_tok(t, m, "zk_n.zk_rownum");
    if (where > 0)
        replace(t, tend(t, where - 1), tend(t, end - 1), tail);
    else
        insert_at(t, tend(t, end - 1), tail);
    for (int m = where > 0 ? where : end; m < end; m++)
        t.claimed[m] = true;
    for (int m = s; m < end; m++)
        t.in_query[m] = false;
    note(t, tstart(t, s), "ROWNUM", numbered ? "rewritten as row_number() over the rows the UPDATE picks"
                                             : "rewritten as a LIMIT on a subquery of the rows' addresses");
    return nullptr;
}

/* A PL/SQL unit starts at s: CREATE PROCEDURE/FUNCTION/TRIGGER/PACKAGE/TYPE BODY, DECLARE, BEGIN. */
bool is_plsql_unit(const tx &t, int s, int end)
{
    int i = s;

    if (is_word(t, i, "begin"))
        return !(is_char(t, i + 1, ';') || !in(t, i + 1) || is_word(t, i + 1, "work") ||
                 is_word(t, i + 1, "transaction") || is_word(t, i + 1, "isolation") ||
                 is_word(t, i + 1, "read") || is_word(t, i + 1, "not") || is_word(t, i + 1, "deferrable"));
    if (is_word(t, i, "declare"))
    {
        /* PostgreSQL's DECLARE name ... CURSOR FOR */
        for (int k = i + 2; k < end && k < i + 8 && !is_char(t, k, ';'); k++)
            if (is_word(t, k, "cursor"))
                return false;
        return true;
    }
    if (!is_word(t, i, "create"))
        return false;
    i++;
    if (is_word(t, i, "or") && is_word(t, i + 1, "replace"))
        i += 2;
    if (is_word(t, i, "editionable") || is_word(t, i, "noneditionable"))
        i++;
    if (is_word(t, i, "package") || is_word(t, i, "library"))
        return true;
    if (is_word(t, i, "type"))
    {
        if (is_word(t, i + 1, "body"))
            return true;
        for (int k = i + 1; k < end && k < i + 8; k++)
            if ((is_word(t, k, "as") || is_word(t, k, "is")) &&
                (is_word(t, k + 1, "object") || is_word(t, k + 1, "table") || is_word(t, k + 1, "varray") ||
                 is_word(t, k + 1, "varying")))
                return true;
        return false;
    }
    if (!(is_word(t, i, "procedure") || is_word(t, i, "function") || is_word(t, i, "trigger")))
        return false;
    /*
     * PostgreSQL's own: a body written as a string constant, or a trigger that executes a
     * function.
     */
    for (int k = i + 1; k < t.nsig && !is_char(t, k, ';'); k++)
    {
        if ((is_word(t, k, "as") || is_word(t, k, "is")) && is_kind(t, k + 1, tr_kind::string))
            return false;
        if (is_word(t, k, "execute") && (is_word(t, k + 1, "function") || is_word(t, k + 1, "procedure")))
            return false;
        if (is_word(t, k, "begin") && is_word(t, k + 1, "atomic"))
            return false;
        if (is_word(t, k, "returns") || is_word(t, k, "language"))
            return false;
    }
    return true;
}

/* A slash alone on its line: the end of a PL/SQL unit in a script. */
bool is_slash_line(const tx &t, int i)
{
    if (!is_char(t, i, '/'))
        return false;
    const int r = t.sig[i];
    const bool line_before = r == 0 || (t.tok[r - 1].kind == tr_kind::space &&
                                        memchr(t.src + t.tok[r - 1].start, '\n',
                                               t.tok[r - 1].end - t.tok[r - 1].start) != nullptr);
    const bool line_after = r + 1 >= t.ntok ||
                            (t.tok[r + 1].kind == tr_kind::space &&
                             memchr(t.src + t.tok[r + 1].start, '\n', t.tok[r + 1].end - t.tok[r + 1].start) != nullptr);
    return line_before && line_after;
}

void translate_statement(tx &t, int s, int end)
{
    if (s >= end)
        return;
    /* Subquery names count per statement, so a script translates alike whole or in pieces. */
    t.subqueries = 0;
    if (is_word(t, s, "delete") && !is_word(t, s + 1, "from") && is_name(t, s + 1))
    {
        insert_at(t, tstart(t, s + 1), tr_printf("%s ", in_case_of(t, s, "FROM")));
        note(t, tstart(t, s), "DELETE without FROM", "FROM added");
    }
    if (is_word(t, s, "alter") && is_word(t, s + 1, "session"))
    {
        translate_alter_session(t, s, end);
        return;
    }
    if (const char *why = oracle_only_statement(t, s, end))
    {
        note(t, tstart(t, s), copy_span(t, tstart(t, s), tend(t, std::min(s + 1, end - 1))), why);
        return;
    }
    if (is_word(t, s, "update") || (is_word(t, s, "merge") && is_word(t, s + 1, "into")))
        unqualify_set_targets(t, s, end);
    if (is_word(t, s, "delete") || is_word(t, s, "update"))
    {
        const char *why = translate_dml_rownum(t, s, end);

        if (why != nullptr)
        {
            note(t, tstart(t, s), "ROWNUM", why);
            for (int k = s; k < end; k++)
                if (is_word(t, k, "rownum"))
                    t.claimed[k] = true; /* reported once */
        }
    }
    int i = s + 1;

    if (is_word(t, s, "create"))
    {
        if (is_word(t, i, "or") && is_word(t, i + 1, "replace"))
            i += 2;
        if (is_word(t, i, "global") && is_word(t, i + 1, "temporary"))
        {
            note(t, tstart(t, i), "GLOBAL TEMPORARY TABLE",
                 "kept: a PostgreSQL temporary table, whose definition lasts the session");
            i += 2;
        }
        if (is_word(t, i, "force") || is_word(t, i, "noforce"))
        {
            note(t, tstart(t, i), copy_span(t, tstart(t, i), tend(t, i)), "dropped: views are checked when created");
            drop_tokens(t, i, i);
            i++;
        }
        if (is_word(t, i, "table"))
            translate_create_table(t, s, i + 1, end);
        else if (is_word(t, i, "sequence"))
            translate_sequence_options(t, i + 1, end);
        else if (is_word(t, i, "view") || is_word(t, i, "materialized"))
        {
            for (int k = i; k < end; k++)
                if (is_word(t, k, "with") && is_word(t, k + 1, "read") && is_word(t, k + 2, "only"))
                {
                    int last = k + 2;

                    if (is_word(t, last + 1, "constraint") && is_name(t, last + 2))
                        last += 2;
                    drop_tokens(t, k, last);
                    note(t, tstart(t, k), "WITH READ ONLY",
                         "dropped: revoke INSERT, UPDATE and DELETE on the view to keep it read-only");
                }
                else if (is_word(t, k, "check") && is_word(t, k + 1, "option") &&
                         is_word(t, k + 2, "constraint") && is_name(t, k + 3))
                {
                    drop_tokens(t, k + 2, k + 3);
                    note(t, tstart(t, k + 2), "WITH CHECK OPTION CONSTRAINT", "constraint name dropped");
                }
        }
        else if (is_word(t, i, "index") || is_word(t, i, "unique") || is_word(t, i, "bitmap"))
        {
            if (is_word(t, i, "bitmap"))
            {
                note(t, tstart(t, i), "BITMAP INDEX", "dropped BITMAP: a B-tree index");
                drop_tokens(t, i, i);
            }
            for (int k = i; k < end; k = next_same(t, k))
            {
                int next = drop_physical_clauses(t, k, end);

                if (next > k)
                    k = next - 1;
            }
        }
    }
    else if (is_word(t, s, "alter") && is_word(t, i, "table"))
        translate_alter_table(t, i + 1, end);
    else if (is_word(t, s, "alter") && is_word(t, i, "sequence"))
        translate_sequence_options(t, i + 1, end);
    translate_casts(t, s, end);
    translate_queries(t, s, end);
    translate_tokens_of(t, s, end);
}

/* ---- PL/SQL units ---- */

/* Schemas whose routines are functions: a call of one as a statement is a PERFORM. */
constexpr const char *FUNCTION_SCHEMAS[] = {
    "dbms_output", "dbms_pipe", "dbms_alert", "utl_file", "dbms_utility", "dbms_random",
    "dbms_assert", "plunit", "plvstr", "plvchr", "plvdate", "plvsubst", "plvlex", "oracle", nullptr,
};

constexpr name_map EXCEPTION_NAMES[] = {
    {"dup_val_on_index", "unique_violation"},
    {"zero_divide", "division_by_zero"},
    {"invalid_number", "invalid_text_representation"},
    {"value_error", "data_exception"},
    {"invalid_cursor", "invalid_cursor_state"},
    {"cursor_already_open", "duplicate_cursor"},
    {"login_denied", "invalid_authorization_specification"},
    {"timeout_on_resource", "lock_not_available"},
};

/* What one unit's translation carries. */
struct unit
{
    bool trigger;
    array<int> records;    /* loop variables of query FOR loops, declared as records */
    bool has_declare;      /* the outer block has a declaration section */
    array<int> exceptions; /* names declared EXCEPTION, raised and caught by a SQLSTATE of their own */
    bool rowcount;         /* SQL%ROWCOUNT is read: each SQL statement stores its row count */
};

/*
 * The SQLSTATE of a user-defined exception: class ZX, then three characters from its name, so
 * that every unit that names it alike agrees.
 */
const char *exception_sqlstate(const tx &t, int name)
{
    static constexpr char DIGITS[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    uint32_t h = 2166136261u;

    for (int32_t k = 0; k < tlen(t, name); k++)
    {
        char c = ttext(t, name)[k];

        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    return tr_printf("ZX%c%c%c", DIGITS[h % 36], DIGITS[(h / 36) % 36], DIGITS[(h / 1296) % 36]);
}

/* The user-defined exception named at i, or -1. */
int user_exception(const tx &t, const unit &u, int i)
{
    for (int k = 0; k < u.exceptions.n; k++)
    {
        const int d = u.exceptions.data[k];

        if (is_kind(t, i, tr_kind::word) && tlen(t, i) == tlen(t, d) &&
            strncasecmp(ttext(t, i), ttext(t, d), tlen(t, i)) == 0 && !is_char(t, i + 1, '.') && !is_char(t, i - 1, '.'))
            return d;
    }
    return -1;
}

/* The index after the statement that starts at i: past its semicolon at this depth. */
int statement_end(const tx &t, int i, int end)
{
    while (i < end && !is_char(t, i, ';'))
        i = next_same(t, i);
    return i;
}

/* A SQL statement inside PL/SQL, [a, e) without its semicolon: the SQL rewrites, then kept whole. */
void translate_embedded_sql(tx &t, int a, int e)
{
    for (int k = a; k < e; k++)
        if (is_word(t, k, "bulk") && is_word(t, k + 1, "collect"))
            note(t, tstart(t, k), "BULK COLLECT", "left: collect into an array with array_agg() instead");
    if (is_word(t, a, "select"))
    {
        /* SELECT ... INTO raises NO_DATA_FOUND and TOO_MANY_ROWS in Oracle: STRICT in PL/pgSQL. */
        for (int k = a + 1; k < e; k = next_same(t, k))
            if (is_word(t, k, "into"))
            {
                if (!is_word(t, k + 1, "strict"))
                    insert_at(t, tend(t, k), tr_printf(" %s", in_case_of(t, k, "STRICT")));
                break;
            }
            else if (is_word(t, k, "from"))
                break;
    }
    translate_statement(t, a, e);
    for (int k = a; k < e; k++)
        t.claimed[k] = true;
}

/* Whether PRAGMA EXCEPTION_INIT in [a, e) binds the exception named at name to an error code. */
bool bound_to_code(const tx &t, int name, int a, int e)
{
    for (int k = a; k + 3 < e; k++)
        if (is_word(t, k, "pragma") && is_word(t, k + 1, "exception_init") && is_char(t, k + 2, '(') &&
            tlen(t, k + 3) == tlen(t, name) && strncasecmp(ttext(t, k + 3), ttext(t, name), tlen(t, name)) == 0)
            return true;
    return false;
}

/* The routines of a declaration section [a, e): types, cursors; what has no form is noted. */
const char *translate_declarations(tx &t, unit &u, int a, int e)
{
    for (int d = a; d < e;)
    {
        const int de = statement_end(t, d, e);

        if (de == d)
        {
            d++;
            continue;
        }
        if (is_word(t, d, "cursor") && is_name(t, d + 1))
        {
            /* CURSOR c [(p type, ...)] IS query → c CURSOR [(p type, ...)] FOR query */
            int k = d + 2;

            if (is_char(t, k, '(') && t.match[k] > 0)
            {
                each_element(t, k, [&](int pa, int pe) {
                    int m = pa + 1;

                    if (is_word(t, m, "in"))
                    {
                        drop_tokens(t, m, m);
                        m++;
                    }
                    if (m < pe)
                        translate_type(t, m, true);
                });
                k = t.match[k] + 1;
            }
            if (!is_word(t, k, "is"))
                return "a cursor declaration without IS";
            drop_tokens(t, d, d);
            insert_at(t, tend(t, k - 1), tr_printf(" %s", in_case_of(t, d, "CURSOR")));
            replace_tok(t, k, in_case_of(t, k, "FOR"));
            translate_embedded_sql(t, k + 1, de);
        }
        else if (is_name(t, d) && is_word(t, d + 1, "exception") && de == d + 2 && !bound_to_code(t, d, a, e))
        {
            /* the declaration goes: the name is raised and caught by its SQLSTATE */
            push(u.exceptions, d);
            drop_tokens(t, d, de);
            note(t, tstart(t, d), "user-defined exception",
                 tr_printf("raised and caught as SQLSTATE '%s'", exception_sqlstate(t, d)));
        }
        else if (is_word(t, d, "pragma") || is_word(t, d, "type") || is_word(t, d, "subtype") ||
                 is_word(t, d + 1, "exception"))
            note(t, tstart(t, d), copy_span(t, tstart(t, is_word(t, d + 1, "exception") ? d + 1 : d),
                                             tend(t, is_word(t, d + 1, "exception") ? d + 1 : d)),
                 "left: user exceptions, types and pragmas have no PL/pgSQL form here");
        else if (is_name(t, d))
        {
            int k = d + 1;

            if (is_word(t, k, "constant"))
                k++;
            translate_type(t, k, true);
            for (int m = k; m < de; m++)
                if (is_char(t, m, ':') && is_op(t, m + 1, "="))
                    break;
        }
        d = de + 1;
    }
    return nullptr;
}

/* Token rewrites of a PL/SQL body: trigger rows and events, cursor attributes. */
void translate_plsql_tokens(tx &t, unit &u, int a, int e)
{
    for (int k = a; k < e; k++)
    {
        if (u.trigger && is_char(t, k, ':') && (is_word(t, k + 1, "new") || is_word(t, k + 1, "old")) &&
            is_char(t, k + 2, '.'))
            replace_tok(t, k, "");
        else if (u.trigger && (is_word(t, k, "inserting") || is_word(t, k, "updating") || is_word(t, k, "deleting")))
        {
            if (is_char(t, k + 1, '('))
            {
                note(t, tstart(t, k), "UPDATING (column)", "left: no PL/pgSQL form");
                continue;
            }
            const char *op = is_word(t, k, "inserting") ? "INSERT" : is_word(t, k, "updating") ? "UPDATE" : "DELETE";

            replace_tok(t, k, tr_printf("(TG_OP = '%s')", op));
        }
        else if (is_char(t, k, '%') && is_name(t, k - 1) && !is_char(t, k - 2, '.'))
        {
            if (is_word(t, k + 1, "found") || is_word(t, k + 1, "notfound"))
            {
                replace(t, tstart(t, k - 1), tend(t, k + 1),
                        in_case_of(t, k + 1, is_word(t, k + 1, "found") ? "FOUND" : "NOT FOUND"));
                note(t, tstart(t, k - 1), copy_span(t, tstart(t, k - 1), tend(t, k + 1)),
                     "rewritten as FOUND or NOT FOUND, set by the last statement or FETCH");
            }
            else if (is_word(t, k + 1, "rowcount") && is_word(t, k - 1, "sql"))
            {
                replace(t, tstart(t, k - 1), tend(t, k + 1), "zk_rowcount");
                u.rowcount = true;
                note(t, tstart(t, k - 1), "SQL%ROWCOUNT", "rewritten as zk_rowcount, set by GET DIAGNOSTICS after each SQL statement");
            }
            else if (is_word(t, k + 1, "rowcount") || is_word(t, k + 1, "isopen") || is_word(t, k + 1, "bulk_rowcount"))
                note(t, tstart(t, k - 1), copy_span(t, tstart(t, k - 1), tend(t, k + 1)),
                     "left: use GET DIAGNOSTICS n = ROW_COUNT");
        }
    }
}

/*
 * FOR i IN REVERSE lo..hi LOOP: PL/pgSQL writes the upper bound first (REVERSE hi..lo).  The
 * scanner takes "1..3" as the numbers "1." and ".3", so the bounds are cut at the two dots in
 * the text.  True when rewritten.
 */
bool translate_reverse_bounds(tx &t, int a, int e)
{
    int loop = a;

    while (loop < e && !is_word(t, loop, "loop"))
        loop = next_same(t, loop);
    if (loop >= e || loop == a)
        return false;
    const int32_t from = tstart(t, a), to = tend(t, loop - 1);
    int32_t dots = -1;

    for (int k = a; k < loop; k++)
        if (is_kind(t, k, tr_kind::string) || is_kind(t, k, tr_kind::qident))
            return false;
    for (int32_t p = from; p + 1 < to; p++)
        if (t.src[p] == '.' && t.src[p + 1] == '.')
        {
            if (dots >= 0)
                return false;
            dots = p;
            p++;
        }
    if (dots < 0)
        return false;
    auto trimmed = [&](int32_t x, int32_t y) {
        while (x < y && (t.src[x] == ' ' || t.src[x] == '\t' || t.src[x] == '\n' || t.src[x] == '\r'))
            x++;
        while (y > x && (t.src[y - 1] == ' ' || t.src[y - 1] == '\t' || t.src[y - 1] == '\n' || t.src[y - 1] == '\r'))
            y--;
        return copy_span(t, x, y);
    };
    const char *lo = trimmed(from, dots), *hi = trimmed(dots + 2, to);

    if (*lo == '\0' || *hi == '\0')
        return false;
    replace(t, from, to, tr_printf("%s .. %s", hi, lo));
    for (int k = a; k < loop; k++)
        t.claimed[k] = true;
    note(t, from, "FOR ... IN REVERSE", "the bounds are written upper first, as PL/pgSQL has them");
    return true;
}

/*
 * The statements of a PL/SQL block body [a, e): SQL statements get the SQL rewrites, procedure
 * calls become PERFORM or CALL, query FOR loops lose their parentheses, EXECUTE IMMEDIATE is
 * EXECUTE, exception names are PostgreSQL's.
 */
void translate_plsql_statements(tx &t, unit &u, int a, int e)
{
    bool start = true;
    bool handlers = false;

    for (int k = a; k < e;)
    {
        tr_check_interrupts();
        if (!start)
        {
            start = is_char(t, k, ';') || is_word(t, k, "then") || is_word(t, k, "else") ||
                    is_word(t, k, "loop") || is_word(t, k, "begin") || is_word(t, k, "exception");
            if (is_word(t, k, "exception"))
                handlers = true;
            if (is_word(t, k, "begin"))
                handlers = false;
            k = is_char(t, k, '(') ? next_same(t, k) : k + 1;
            continue;
        }
        start = false;
        if (is_char(t, k, ';') || is_word(t, k, "then") || is_word(t, k, "else") || is_word(t, k, "loop") ||
            is_word(t, k, "begin") || is_word(t, k, "exception") || is_word(t, k, "declare"))
        {
            if (is_word(t, k, "exception"))
                handlers = true;
            else if (is_word(t, k, "begin"))
                handlers = false;
            start = true;
            k++;
            continue;
        }
        if (is_word(t, k, "select") || is_word(t, k, "insert") || is_word(t, k, "update") ||
            is_word(t, k, "delete") || is_word(t, k, "merge") || is_word(t, k, "with") ||
            is_word(t, k, "lock"))
        {
            const int se = statement_end(t, k, e);

            translate_embedded_sql(t, k, se);
            if (u.rowcount && se < e)
                insert_at(t, tend(t, se), " GET DIAGNOSTICS zk_rowcount = ROW_COUNT;");
            k = se;
            continue;
        }
        if (is_word(t, k, "execute") && is_word(t, k + 1, "immediate"))
        {
            replace(t, tstart(t, k), tend(t, k + 1), in_case_of(t, k, "EXECUTE"));
            note(t, tstart(t, k), "EXECUTE IMMEDIATE", "rewritten as EXECUTE");
            const int se = statement_end(t, k, e);

            if (u.rowcount && se < e)
                insert_at(t, tend(t, se), " GET DIAGNOSTICS zk_rowcount = ROW_COUNT;");
            for (int m = k + 2; m < se; m++)
                if (is_word(t, m, "using") && is_kind(t, k + 2, tr_kind::string) &&
                    memchr(ttext(t, k + 2), ':', tlen(t, k + 2)) != nullptr)
                    note(t, tstart(t, k + 2), "EXECUTE IMMEDIATE ... USING",
                         "left: the statement's :name placeholders must be written $1, $2, ... for PostgreSQL");
            k = se;
            continue;
        }
        if (is_word(t, k, "for") && is_name(t, k + 1) && is_word(t, k + 2, "in"))
        {
            if (is_word(t, k + 3, "reverse"))
            {
                if (!translate_reverse_bounds(t, k + 4, e))
                    note(t, tstart(t, k + 3), "FOR ... IN REVERSE", "left: bounds this translator does not take");
            }
            else if (is_char(t, k + 3, '(') && t.match[k + 3] > 0 && is_word(t, k + 4, "select"))
            {
                const int close = t.match[k + 3];

                replace_tok(t, k + 3, "");
                replace_tok(t, close, "");
                translate_embedded_sql(t, k + 4, close);
                push(u.records, k + 1);
                note(t, tstart(t, k), "cursor FOR loop", "the parentheses go; the loop variable is declared as a record");
                k = close + 1;
                continue;
            }
            k += 3;
            continue;
        }
        if (handlers && is_word(t, k, "when"))
        {
            for (int m = k + 1; m < e && !is_word(t, m, "then"); m++)
            {
                if (user_exception(t, u, m) >= 0)
                    replace_tok(t, m, tr_printf("SQLSTATE '%s'", exception_sqlstate(t, m)));
                for (const name_map &x : EXCEPTION_NAMES)
                    if (is_word(t, m, x.oracle))
                    {
                        replace_tok(t, m, x.postgres);
                        note(t, tstart(t, m), copy_span(t, tstart(t, m), tend(t, m)),
                             tr_printf("rewritten as %s", x.postgres));
                    }
            }
            while (k < e && !is_word(t, k, "then"))
                k++;
            continue;
        }
        if (is_word(t, k, "goto"))
            note(t, tstart(t, k), "GOTO", "left: PL/pgSQL has no GOTO");
        if (is_word(t, k, "forall"))
            note(t, tstart(t, k), "FORALL", "left: PL/pgSQL has no bulk binding (a FOR loop, or one statement over unnest())");
        if (is_word(t, k, "raise") && user_exception(t, u, k + 1) >= 0 && is_char(t, k + 2, ';'))
        {
            replace(t, tstart(t, k + 1), tend(t, k + 1),
                    tr_printf("EXCEPTION USING ERRCODE = '%s', MESSAGE = 'user-defined exception %s'",
                              exception_sqlstate(t, k + 1), copy_span(t, tstart(t, k + 1), tend(t, k + 1))));
            k += 2;
            continue;
        }
        /* A call as a statement: name, dotted name, arguments, then the semicolon. */
        if (is_name(t, k) && !is_any_word(t, k, CONDITION_WORDS))
        {
            static constexpr const char *KEYWORDS[] = {
                "if", "elsif", "else", "end", "loop", "while", "exit", "continue", "return", "null",
                "raise", "begin", "declare", "open", "fetch", "close", "commit", "rollback",
                "savepoint", "case", "for", "goto", "exception", "set", "pipe", nullptr,
            };
            int m = skip_qualified_name(t, k);

            if (!is_any_word(t, k, KEYWORDS) && m > k)
            {
                if (is_char(t, m, '(') && t.match[m] > 0)
                    m = t.match[m] + 1;
                if (is_char(t, m, ';') || m == e)
                {
                    const bool function = is_word(t, k, "raise_application_error") ||
                                          (is_char(t, k + 1, '.') && is_any_word(t, k, FUNCTION_SCHEMAS));
                    const char *kind = function ? "PERFORM" : "CALL";

                    insert_at(t, tstart(t, k), tr_printf("%s ", in_case_of(t, k, kind)));
                    if (!is_char(t, m - 1, ')'))
                        insert_at(t, tend(t, m - 1), "()");
                    note(t, tstart(t, k), "procedure call",
                         function ? "rewritten as PERFORM (the extension's packages are functions)"
                                  : "rewritten as CALL (a procedure; write PERFORM for a function)");
                }
            }
        }
        if (u.trigger && is_word(t, k, "return") && is_char(t, k + 1, ';'))
            note(t, tstart(t, k), "RETURN in a trigger", "left: a trigger function returns NEW, OLD or NULL");
        k++;
    }
}

/* The unit's last END (followed by its name and the semicolon, if any) at the top depth. */
int final_end(const tx &t, int s, int e)
{
    int last = -1;

    for (int k = s; k < e; k = next_same(t, k))
        if (is_word(t, k, "end") && !is_word(t, k + 1, "if") && !is_word(t, k + 1, "loop") &&
            !is_word(t, k + 1, "case"))
            last = k;
    return last;
}

/* A dollar-quote tag that the unit's text does not hold. */
const char *body_tag(const tx &t, int s, int e)
{
    const int32_t from = tstart(t, s), to = tend(t, e - 1);

    for (int n = 0;; n++)
    {
        const char *tag = n == 0 ? "$zk$" : tr_printf("$zk%d$", n);
        const size_t len = strlen(tag);
        bool found = false;

        for (int32_t p = from; p + static_cast<int32_t>(len) <= to && !found; p++)
            found = memcmp(t.src + p, tag, len) == 0;
        if (!found)
            return tag;
    }
}

/* Declarations of the query loop variables, right after DECLARE (inserted at pos). */
void declare_records(tx &t, unit &u, int32_t pos, bool add_declare)
{
    if (u.records.n == 0 && !u.rowcount)
    {
        if (add_declare)
            insert_at(t, pos, "");
        return;
    }
    strbuf b = {};

    if (add_declare)
        sb_adds(b, "DECLARE");
    for (int r = 0; r < u.records.n; r++)
        sb_adds(b, tr_printf(" %s record;", copy_span(t, tstart(t, u.records.data[r]), tend(t, u.records.data[r]))));
    if (u.rowcount)
        sb_adds(b, " zk_rowcount int8;");
    if (add_declare)
        sb_adds(b, "\n");
    insert_at(t, pos, b.data);
}

/* The routine and its parameters: mode before the name, Oracle's types, := as DEFAULT. */
void translate_parameters(tx &t, int open, bool procedure)
{
    each_element(t, open, [&](int a, int e) {
        int k = a + 1;
        const char *mode = nullptr;
        const int mode_token = k;

        if (is_word(t, k, "in") && is_word(t, k + 1, "out"))
        {
            mode = "INOUT";
            drop_tokens(t, k, k + 1);
            k += 2;
        }
        else if (is_word(t, k, "out"))
        {
            /* Procedures take no OUT parameters before PostgreSQL 14. */
            mode = procedure ? "INOUT" : "OUT";
            drop_tokens(t, k, k);
            k++;
        }
        else if (is_word(t, k, "in"))
        {
            mode = "IN";
            drop_tokens(t, k, k);
            k++;
        }
        if (is_word(t, k, "nocopy"))
        {
            drop_tokens(t, k, k);
            k++;
        }
        if (mode != nullptr)
            insert_at(t, tstart(t, a), tr_printf("%s ", in_case_of(t, mode_token, mode)));
        translate_type(t, k, true);
        for (int m = k; m < e; m++)
            if (is_char(t, m, ':') && is_op(t, m + 1, "="))
                replace(t, tstart(t, m), tend(t, m + 1), "DEFAULT");
    });
}

/* The BEGIN that follows a declaration section starting at from, or -1 when the section holds a
 * local subprogram (which has no PL/pgSQL form); e when there is none. */
int body_begin(tx &t, int from, int e)
{
    int begin = from;

    while (begin < e && !is_word(t, begin, "begin"))
    {
        if (is_word(t, begin, "procedure") || is_word(t, begin, "function"))
            return -1;
        begin = next_same(t, begin);
    }
    return begin;
}

/* A block starting at block (DECLARE, or its BEGIN at begin) and ending at end: its declarations,
 * tokens and statements; why it was left, or nullptr. */
const char *translate_block(tx &t, unit &u, int block, int begin, int end)
{
    if (is_word(t, block, "declare"))
    {
        const char *why = translate_declarations(t, u, block + 1, begin);

        if (why != nullptr)
            return why;
    }
    translate_plsql_tokens(t, u, block, end);
    translate_plsql_statements(t, u, begin + 1, end);
    return nullptr;
}

/* END name; → END; */
void drop_end_name(tx &t, int end)
{
    if (is_name(t, end + 1) && !is_char(t, end + 1, ';'))
        drop_tokens(t, end + 1, end + 1);
}

/* After the body's END (and its name): the closing ; and the dollar-quote tag of the body. */
void close_body(tx &t, int end, int e, const char *tag)
{
    drop_end_name(t, end);
    if (is_char(t, e - 1, ';'))
        replace_tok(t, e - 1, tr_printf(";\n%s;", tag));
    else
        insert_at(t, tend(t, e - 1), tr_printf(";\n%s;", tag));
}

/* CREATE [OR REPLACE] PROCEDURE | FUNCTION → a PL/pgSQL routine; returns why it was left, or nullptr. */
const char *translate_routine(tx &t, unit &u, int s, int kind, int e)
{
    const bool procedure = is_word(t, kind, "procedure");
    const int name = kind + 1;
    int k = skip_qualified_name(t, name);

    if (k == name)
        return "a routine without name";
    if (is_char(t, k, '(') && t.match[k] > 0)
    {
        translate_parameters(t, k, procedure);
        k = t.match[k] + 1;
    }
    else
        insert_at(t, tend(t, k - 1), "()");
    if (!procedure)
    {
        if (!is_word(t, k, "return"))
            return "a function without RETURN type";
        replace_tok(t, k, in_case_of(t, k, "RETURNS"));
        int after = translate_type(t, k + 1, true);

        k = after > k + 1 ? after : skip_qualified_name(t, k + 1);
        if (is_char(t, k, '%'))
            k += 2;
    }
    for (; k < e && !is_word(t, k, "is") && !is_word(t, k, "as"); k++)
    {
        if (is_word(t, k, "deterministic"))
            replace_tok(t, k, in_case_of(t, k, "IMMUTABLE"));
        else if (is_word(t, k, "parallel_enable"))
            replace_tok(t, k, in_case_of(t, k, "PARALLEL SAFE"));
        else if (is_word(t, k, "result_cache"))
            drop_tokens(t, k, k);
        else if (is_word(t, k, "authid"))
        {
            if (is_word(t, k + 1, "definer"))
                note(t, tstart(t, k), "AUTHID DEFINER",
                     "left: the routine runs with the caller's rights; make it SECURITY DEFINER with a fixed search_path by hand");
            drop_tokens(t, k, k + 1);
            k++;
        }
        else if (is_word(t, k, "pipelined"))
            return "pipelined functions have no PL/pgSQL form";
        else
            return "a routine clause this translator does not take";
    }
    if (k >= e)
        return "a routine without IS or AS";
    if (is_word(t, k + 1, "language") || is_word(t, k + 1, "external"))
        return "a call specification (LANGUAGE C or JAVA)";
    const int begin = body_begin(t, k + 1, e);

    if (begin < 0)
        return "local subprograms have no PL/pgSQL form";
    const int end = final_end(t, begin, e);

    if (begin >= e || end < 0)
        return "a routine without BEGIN ... END";
    const char *why = translate_declarations(t, u, k + 1, begin);

    if (why != nullptr)
        return why;
    translate_plsql_tokens(t, u, k + 1, end);
    translate_plsql_statements(t, u, begin + 1, end);
    const char *tag = body_tag(t, s, e);
    const bool declarations = begin > k + 1;

    replace_tok(t, k, tr_printf("%s plpgsql %s %s%s", in_case_of(t, k, "LANGUAGE"), in_case_of(t, k, "AS"), tag,
                                declarations ? tr_printf("\n%s", in_case_of(t, k, "DECLARE")) : ""));
    declare_records(t, u, tend(t, k), !declarations);
    close_body(t, end, e, tag);
    return nullptr;
}

/* An anonymous block → DO. */
const char *translate_anonymous_block(tx &t, unit &u, int s, int e)
{
    const int begin = is_word(t, s, "declare") ? body_begin(t, s, e) : s;

    if (begin < 0)
        return "local subprograms have no PL/pgSQL form";
    const int end = final_end(t, begin, e);

    if (begin >= e || end < 0)
        return "a block without BEGIN ... END";
    const char *why = translate_block(t, u, s, begin, end);

    if (why != nullptr)
        return why;
    const char *tag = body_tag(t, s, e);

    insert_at(t, tstart(t, s), tr_printf("DO %s\n", tag));
    if (is_word(t, s, "declare"))
        declare_records(t, u, tend(t, s), false);
    else if (u.records.n > 0 || u.rowcount)
    {
        declare_records(t, u, tstart(t, s), true);
        insert_at(t, tstart(t, s), "");
    }
    close_body(t, end, e, tag);
    return nullptr;
}

/*
 * CREATE [OR REPLACE] TRIGGER name timing events ON table [FOR EACH ROW] [WHEN (...)] block →
 * a trigger function holding the block, which then returns the row (NEW, or OLD for a delete)
 * before the event and NULL after it, and CREATE TRIGGER ... EXECUTE FUNCTION.
 */
const char *translate_trigger(tx &t, unit &u, int s, int kind, int e)
{
    const bool replace_it = is_word(t, s + 1, "or");
    const int name = kind + 1;
    const int after_name = skip_qualified_name(t, name);

    if (after_name == name || T(t, after_name - 1).kind == tr_kind::qident)
        return "a trigger name this translator does not take";
    int k = after_name;
    const int timing = k;
    bool before = is_word(t, k, "before") || is_word(t, k, "instead");

    if (!(is_word(t, k, "before") || is_word(t, k, "after") || (is_word(t, k, "instead") && is_word(t, k + 1, "of"))))
        return "a trigger timing this translator does not take (compound or system triggers)";
    while (k < e && !is_word(t, k, "on"))
        k++;
    const int on = k;
    const int table = on + 1;
    const int table_end = skip_qualified_name(t, table);

    if (table_end == table)
        return "a trigger without table";
    k = table_end;
    bool row = false;
    int when = -1;

    if (is_word(t, k, "referencing"))
        return "REFERENCING has no PostgreSQL form for row triggers";
    if (is_word(t, k, "for") && is_word(t, k + 1, "each") && is_word(t, k + 2, "row"))
    {
        row = true;
        k += 3;
    }
    if (is_word(t, k, "enable"))
        k++;
    if (is_word(t, k, "disable") || is_word(t, k, "follows") || is_word(t, k, "precedes") ||
        is_word(t, k, "compound"))
        return "DISABLE, FOLLOWS, PRECEDES and compound triggers have no PostgreSQL form";
    if (is_word(t, k, "when") && is_char(t, k + 1, '(') && t.match[k + 1] > 0)
    {
        when = k;
        k = t.match[k + 1] + 1;
    }
    const int block = k;

    if (!(is_word(t, block, "begin") || is_word(t, block, "declare")))
        return "a trigger body this translator does not take";
    int begin = block;

    while (begin < e && !is_word(t, begin, "begin"))
        begin = next_same(t, begin);
    const int end = final_end(t, begin, e);

    if (begin >= e || end < 0)
        return "a trigger without BEGIN ... END";
    u.trigger = true;
    const int32_t mark = t.edits.n;

    const char *why = translate_block(t, u, block, begin, end);

    if (why != nullptr)
        return why;
    if (is_word(t, block, "declare"))
        declare_records(t, u, tend(t, block), false);
    drop_end_name(t, end);
    translate_tokens_of(t, block, end + 1);
    const char *body = render(t, tstart(t, block), tend(t, end + (is_name(t, end + 1) ? 1 : 0)), mark);
    const char *fname = tr_printf("%s_trgfn", copy_span(t, tstart(t, name), tend(t, after_name - 1)));
    const char *tname = copy_span(t, tstart(t, table), tend(t, table_end - 1));
    const char *tag = body_tag(t, s, e);
    strbuf q = {};

    sb_adds(q, tr_printf("CREATE OR REPLACE FUNCTION %s() RETURNS trigger LANGUAGE plpgsql AS %s\nBEGIN\n", fname, tag));
    if ((u.records.n > 0 || u.rowcount) && !is_word(t, block, "declare"))
    {
        strbuf d = {};

        for (int r = 0; r < u.records.n; r++)
            sb_adds(d, tr_printf(" %s record;", copy_span(t, tstart(t, u.records.data[r]), tend(t, u.records.data[r]))));
        if (u.rowcount)
            sb_adds(d, " zk_rowcount int8;");
        sb_adds(q, tr_printf("DECLARE%s\n", d.data));
    }
    /*
     * WHEN goes into the function: PostgreSQL refuses a WHEN that names NEW for a DELETE or OLD
     * for an INSERT, where Oracle's row value is NULL, as NEW and OLD are in PL/pgSQL.
     */
    if (when >= 0)
    {
        const int32_t when_mark = t.edits.n;

        translate_tokens_of(t, when + 1, t.match[when + 1] + 1);
        sb_adds(q, tr_printf("IF %s THEN\n", render(t, tstart(t, when + 1), tend(t, t.match[when + 1]), when_mark)));
    }
    sb_adds(q, body);
    sb_adds(q, ";\n");
    if (when >= 0)
        sb_adds(q, "END IF;\n");
    if (before && row)
        sb_adds(q, "IF TG_OP = 'DELETE' THEN\n    RETURN OLD;\nEND IF;\nRETURN NEW;\n");
    else
        sb_adds(q, "RETURN NULL;\n");
    sb_adds(q, tr_printf("END\n%s;\n", tag));
    if (replace_it)
        sb_adds(q, tr_printf("DROP TRIGGER IF EXISTS %s ON %s;\n",
                             copy_span(t, tstart(t, after_name - 1), tend(t, after_name - 1)), tname));
    sb_adds(q, tr_printf("CREATE TRIGGER %s %s FOR EACH %s",
                         copy_span(t, tstart(t, after_name - 1), tend(t, after_name - 1)),
                         copy_span(t, tstart(t, timing), tend(t, table_end - 1)), row ? "ROW" : "STATEMENT"));
    sb_adds(q, tr_printf(" EXECUTE FUNCTION %s()", fname));
    const int last = is_char(t, e - 1, ';') ? e - 2 : e - 1;

    replace(t, tstart(t, s), tend(t, last), q.data);
    for (int m = s; m <= last; m++)
        t.claimed[m] = true;
    return nullptr;
}

/* One PL/SQL unit [s, e): translated, or left as written with the reason. */
void translate_plsql_unit(tx &t, int s, int e)
{
    const int32_t edits_mark = t.edits.n, notes_mark = t.notes.n;
    unit u = {};
    int kind = s + 1;
    const char *why;

    if (is_word(t, kind, "or") && is_word(t, kind + 1, "replace"))
        kind += 2;
    if (is_word(t, kind, "editionable") || is_word(t, kind, "noneditionable"))
    {
        drop_tokens(t, kind, kind);
        kind++;
    }
    if (is_word(t, s, "declare") || is_word(t, s, "begin"))
        why = translate_anonymous_block(t, u, s, e);
    else if (is_word(t, kind, "procedure") || is_word(t, kind, "function"))
        why = translate_routine(t, u, s, kind, e);
    else if (is_word(t, kind, "trigger"))
        why = translate_trigger(t, u, s, kind, e);
    else
        why = "packages and object types have no PL/pgSQL form";
    if (why != nullptr)
    {
        t.edits.n = edits_mark;
        t.notes.n = notes_mark;
        note(t, tstart(t, s), "PL/SQL unit", tr_printf("left: %s", why));
        return;
    }
    for (int k = s; k < e; k++)
        if (!t.claimed[k])
        {
            /* assignments, conditions and defaults: the niladic functions, sequences, literals */
            const int m = k;

            translate_tokens_of(t, m, m + 1);
        }
    note(t, tstart(t, s), "PL/SQL unit",
         is_word(t, s, "declare") || is_word(t, s, "begin") ? "rewritten as DO"
         : is_word(t, kind, "trigger")                      ? "rewritten as a trigger function and CREATE TRIGGER"
                                                            : "rewritten as a PL/pgSQL routine");
}

/* Pairs the parentheses of the whole text. */
void match_parens(tx &t)
{
    t.match = static_cast<int32_t *>(tr_alloc(sizeof(int32_t) * (t.nsig + 1)));
    int32_t *stack = static_cast<int32_t *>(tr_alloc(sizeof(int32_t) * (t.nsig + 1)));
    int depth = 0;

    for (int i = 0; i < t.nsig; i++)
    {
        t.match[i] = -1;
        if (is_char(t, i, '('))
            stack[depth++] = i;
        else if (is_char(t, i, ')') && depth > 0)
        {
            const int open = stack[--depth];

            t.match[open] = i;
            t.match[i] = open;
        }
    }
}

/* The statements: at top-level semicolons; a PL/SQL unit to a slash line or the end. */
void translate_all(tx &t)
{
    int s = 0;

    while (s < t.nsig)
    {
        tr_check_interrupts();
        if (is_slash_line(t, s))
        {
            /* SQL*Plus's end of a statement or unit: a semicolon where there is none */
            replace_tok(t, s, is_char(t, s - 1, ';') || s == 0 ? "" : ";");
            note(t, tstart(t, s), "/", "SQL*Plus's end of statement");
            s++;
            continue;
        }
        if (is_char(t, s, ';'))
        {
            s++;
            continue;
        }
        int e = s;

        if (is_plsql_unit(t, s, t.nsig))
        {
            while (e < t.nsig && !is_slash_line(t, e))
                e++;
            translate_plsql_unit(t, s, e);
            s = e;
            continue;
        }
        while (e < t.nsig && !is_char(t, e, ';') && !is_slash_line(t, e))
            e = next_same(t, e);
        if (e > t.nsig)
            e = t.nsig;
        translate_statement(t, s, e);
        s = e;
    }
}

/* Applies the edits in the order of their positions; one overlapping an earlier edit is skipped. */
void apply_edits(tx &t, size_t len, tr_result *result)
{
    sort_edits(t.edits.data, t.edits.n);
    strbuf out = {};
    int32_t pos = 0;

    sb_reserve(out, len + 16);
    for (int k = 0; k < t.edits.n; k++)
    {
        const edit &x = t.edits.data[k];

        if (x.start < pos)
            continue;
        sb_add(out, t.src + pos, x.start - pos);
        sb_adds(out, x.text);
        pos = x.end;
    }
    sb_add(out, t.src + pos, len - pos);
    result->text = out.data;
    result->len = out.len;
    merge_sort(t.notes.data, t.notes.n, [](const tr_note &a, const tr_note &b) { return a.pos < b.pos; });
    /* A construct translated again inside a copy (a count subquery, a trigger's WHEN) once. */
    int32_t kept = 0;

    for (int32_t k = 0; k < t.notes.n; k++)
    {
        const tr_note &n = t.notes.data[k];

        if (kept > 0 && t.notes.data[kept - 1].pos == n.pos &&
            strcmp(t.notes.data[kept - 1].construct, n.construct) == 0 &&
            strcmp(t.notes.data[kept - 1].action, n.action) == 0)
            continue;
        t.notes.data[kept++] = n;
    }
    t.notes.n = kept;
    result->notes = t.notes.data;
    result->nnotes = t.notes.n;
}

} /* namespace */

void translate_tokens(const char *src, size_t len, const tr_token *tokens, int32_t ntokens,
                      tr_result *result)
{
    tx t = {};

    t.src = src;
    t.tok = tokens;
    t.ntok = ntokens;
    t.sig = static_cast<int32_t *>(tr_alloc(sizeof(int32_t) * (ntokens + 1)));
    for (int32_t r = 0; r < ntokens; r++)
        if (tokens[r].kind != tr_kind::space && tokens[r].kind != tr_kind::comment)
            t.sig[t.nsig++] = r;
    t.claimed = static_cast<bool *>(tr_alloc(t.nsig + 1));
    memset(t.claimed, 0, t.nsig + 1);
    t.in_query = static_cast<bool *>(tr_alloc(t.nsig + 1));
    memset(t.in_query, 0, t.nsig + 1);
    match_parens(t);
    translate_all(t);
    apply_edits(t, len, result);
}
