/*
 * utl_encode.cpp: UTL_ENCODE: base64, quoted-printable, uuencode, character-set aware text
 * encoding and MIME header words.
 *
 * Layouts: base64 output is broken into lines of 64 characters separated by CR LF (no break
 * after the last line); quoted-printable keeps lines to 76 characters with "=" CR LF soft breaks;
 * uuencode writes lines of 45 bytes.  Decoders accept CR LF, LF, spaces and tabs between
 * characters and raise 22023 with the byte position of anything else they cannot decode:
 * nothing is dropped silently.
 */
#include "zarvik.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32 ENCODING_BASE64 = 1;
constexpr int32 ENCODING_QUOTED_PRINTABLE = 2;

constexpr int BASE64_LINE = 64;   /* characters per base64 line */
constexpr int QP_LINE = 76;       /* characters per quoted-printable line, soft break included */
constexpr int UU_LINE_BYTES = 45; /* input bytes per uuencode line */
constexpr int CHUNK = 1 << 16;    /* bytes between interrupt checks */

constexpr char BASE64_CHARS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char HEX_UPPER[] = "0123456789ABCDEF";

struct bytes
{
    const unsigned char *p;
    int len;
};

bytes bytes_of(Datum d)
{
    struct varlena *v = PG_DETOAST_DATUM_PACKED(d);

    return bytes{reinterpret_cast<const unsigned char *>(VARDATA_ANY(v)),
                 static_cast<int>(VARSIZE_ANY_EXHDR(v))};
}

/* A growing output buffer with the 1 GB check; it becomes a bytea or text in place. */
struct out_buf
{
    StringInfoData s;
    const char *func;
};

void out_init(out_buf *o, int64 estimate, const char *func)
{
    o->func = func;
    zk_check_value_size(estimate, func);
    initStringInfo(&o->s);
    enlargeStringInfo(&o->s, static_cast<int>(std::min<int64>(estimate + VARHDRSZ, ZK_MAX_VALUE_BYTES)));
    /* Room for the varlena header, written when the buffer is handed back. */
    o->s.len = VARHDRSZ;
}

inline void out_reserve(out_buf *o, int more)
{
    zk_check_value_size(static_cast<int64>(o->s.len) + more - VARHDRSZ, o->func);
    if (o->s.len + more >= o->s.maxlen)
        enlargeStringInfo(&o->s, more);
}

inline void out_byte(out_buf *o, char c)
{
    out_reserve(o, 1);
    o->s.data[o->s.len++] = c;
}

inline void out_bytes(out_buf *o, const char *p, int n)
{
    out_reserve(o, n);
    memcpy(o->s.data + o->s.len, p, n);
    o->s.len += n;
}

struct varlena *out_value(out_buf *o)
{
    struct varlena *v = reinterpret_cast<struct varlena *>(o->s.data);

    SET_VARSIZE(v, o->s.len);
    return v;
}

int out_length(const out_buf *o)
{
    return o->s.len - VARHDRSZ;
}

const char *out_data(const out_buf *o)
{
    return o->s.data + VARHDRSZ;
}

void bad_input(const char *func, int64 pos, const char *what)
{
    ereport(ERROR,
            (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
             errmsg("%s: %s at byte position %lld", func, what, static_cast<long long>(pos)),
             errhint("The input is not valid for this decoding; nothing was decoded.")));
}

inline bool is_space(unsigned char c)
{
    return c == '\r' || c == '\n' || c == ' ' || c == '\t';
}

inline int hex_value(unsigned char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

/* ---- base64 ---- */

/* len bytes as base64; line_breaks: CR LF after every 64 characters but the last line's. */
void base64_encode_into(out_buf *o, const unsigned char *p, int len, bool line_breaks)
{
    int64 chars = (static_cast<int64>(len) + 2) / 3 * 4;
    int64 breaks = line_breaks && chars > 0 ? (chars - 1) / BASE64_LINE : 0;

    out_reserve(o, static_cast<int>(std::min<int64>(chars + 2 * breaks, ZK_MAX_VALUE_BYTES + 1)));

    char *out = o->s.data + o->s.len;
    int i = 0;
    int column = 0;

    for (; i + 3 <= len; i += 3)
    {
        if ((i & (CHUNK - 1)) < 3)
            CHECK_FOR_INTERRUPTS();
        if (line_breaks && column == BASE64_LINE)
        {
            *out++ = '\r';
            *out++ = '\n';
            column = 0;
        }
        uint32 v = (p[i] << 16) | (p[i + 1] << 8) | p[i + 2];

        out[0] = BASE64_CHARS[(v >> 18) & 63];
        out[1] = BASE64_CHARS[(v >> 12) & 63];
        out[2] = BASE64_CHARS[(v >> 6) & 63];
        out[3] = BASE64_CHARS[v & 63];
        out += 4;
        column += 4;
    }
    if (i < len)
    {
        if (line_breaks && column == BASE64_LINE)
        {
            *out++ = '\r';
            *out++ = '\n';
        }
        uint32 v = p[i] << 16;

        if (i + 1 < len)
            v |= p[i + 1] << 8;
        out[0] = BASE64_CHARS[(v >> 18) & 63];
        out[1] = BASE64_CHARS[(v >> 12) & 63];
        out[2] = i + 1 < len ? BASE64_CHARS[(v >> 6) & 63] : '=';
        out[3] = '=';
        out += 4;
    }
    o->s.len = static_cast<int>(out - o->s.data);
}

int base64_value(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

/*
 * base64 to bytes.  White space is skipped; padding may only end the data; a last group of two
 * or three characters without padding is accepted, a single one is not.
 */
void base64_decode_into(out_buf *o, const unsigned char *p, int len, const char *func,
                        int64 pos_base)
{
    uint32 acc = 0;
    int group = 0;    /* characters in the current group of four */
    int padding = 0;  /* '=' seen */
    int64 group_start = 0;

    out_reserve(o, len / 4 * 3 + 3);
    for (int i = 0; i < len; i++)
    {
        unsigned char c = p[i];

        if ((i & (CHUNK - 1)) == 0)
            CHECK_FOR_INTERRUPTS();
        if (is_space(c))
            continue;
        if (c == '=')
        {
            if (group < 2)
                bad_input(func, pos_base + i + 1, "misplaced base64 padding");
            padding++;
            group++;
            if (group == 4)
                group = 0;
            continue;
        }

        int v = base64_value(c);

        if (v < 0)
            bad_input(func, pos_base + i + 1,
                      psprintf("invalid base64 character 0x%02x", static_cast<unsigned>(c)));
        if (padding > 0)
            bad_input(func, pos_base + i + 1, "base64 data after the padding");
        if (group == 0)
            group_start = i;
        acc = (acc << 6) | v;
        if (++group == 4)
        {
            char *out = o->s.data + o->s.len;

            out[0] = static_cast<char>(acc >> 16);
            out[1] = static_cast<char>(acc >> 8);
            out[2] = static_cast<char>(acc);
            o->s.len += 3;
            group = 0;
            acc = 0;
        }
    }
    if (padding > 0 && group != 0)
        bad_input(func, pos_base + len, "incomplete base64 padding");

    int data_chars = padding > 0 ? 4 - padding : group;

    if (padding == 0 && group == 1)
        bad_input(func, pos_base + group_start + 1, "incomplete base64 group");
    if (padding > 0 || group > 1)
    {
        /* The last group held data_chars characters: 2 give one byte, 3 give two. */
        if (padding == 0)
            acc <<= 6 * (4 - group);
        else
            acc = acc << 6 * padding;
        char *out = o->s.data + o->s.len;

        out[0] = static_cast<char>(acc >> 16);
        if (data_chars == 3)
            out[1] = static_cast<char>(acc >> 8);
        o->s.len += data_chars - 1;
    }
}

/* ---- quoted-printable ---- */

inline void qp_escape(out_buf *o, unsigned char c)
{
    char e[3] = {'=', HEX_UPPER[c >> 4], HEX_UPPER[c & 15]};

    out_bytes(o, e, 3);
}

/*
 * Quoted-printable (RFC 2045): printable ASCII stays, "=" and other bytes become =XX, a CR LF of
 * the input stays a line break, spaces and tabs before a break or at the end are escaped, and
 * longer lines get "=" CR LF soft breaks.
 */
void qp_encode_into(out_buf *o, const unsigned char *p, int len)
{
    int column = 0;

    for (int i = 0; i < len; i++)
    {
        unsigned char c = p[i];

        if ((i & (CHUNK - 1)) == 0)
            CHECK_FOR_INTERRUPTS();
        if (c == '\r' && i + 1 < len && p[i + 1] == '\n')
        {
            out_bytes(o, "\r\n", 2);
            column = 0;
            i++;
            continue;
        }

        bool at_line_end = i + 1 == len || (p[i + 1] == '\r' && i + 2 < len && p[i + 2] == '\n');
        bool literal = (c >= 33 && c <= 126 && c != '=') ||
                       ((c == ' ' || c == '\t') && !at_line_end);
        int width = literal ? 1 : 3;

        /* A soft break keeps the line, with its "=", within 76 characters. */
        if (column + width > QP_LINE - 1 && !(at_line_end && column + width <= QP_LINE))
        {
            out_bytes(o, "=\r\n", 3);
            column = 0;
        }
        if (literal)
            out_byte(o, static_cast<char>(c));
        else
            qp_escape(o, c);
        column += width;
    }
}

void qp_decode_into(out_buf *o, const unsigned char *p, int len, const char *func, int64 pos_base)
{
    out_reserve(o, len);
    for (int i = 0; i < len; i++)
    {
        unsigned char c = p[i];

        if ((i & (CHUNK - 1)) == 0)
            CHECK_FOR_INTERRUPTS();
        if (c != '=')
        {
            o->s.data[o->s.len++] = static_cast<char>(c);
            continue;
        }
        /* A soft line break: "=", optional trailing white space, then CR LF or LF. */
        int j = i + 1;

        while (j < len && (p[j] == ' ' || p[j] == '\t'))
            j++;
        if (j < len && p[j] == '\n')
        {
            i = j;
            continue;
        }
        if (j + 1 < len && p[j] == '\r' && p[j + 1] == '\n')
        {
            i = j + 1;
            continue;
        }
        if (j == len && j > i + 1)
        {
            i = j - 1;
            continue;
        }
        int hi = i + 1 < len ? hex_value(p[i + 1]) : -1;
        int lo = i + 2 < len ? hex_value(p[i + 2]) : -1;

        if (hi < 0 || lo < 0)
            bad_input(func, pos_base + i + 1, "\"=\" is not followed by two hexadecimal digits");
        o->s.data[o->s.len++] = static_cast<char>((hi << 4) | lo);
        i += 2;
    }
}

/* ---- uuencode ---- */

inline char uu_char(unsigned v)
{
    return v == 0 ? '`' : static_cast<char>(v + 32);
}

inline int uu_value(unsigned char c, bool *ok)
{
    if (c == '`')
        return 0;
    *ok = c >= 32 && c <= 95;
    return (c - 32) & 63;
}

void uu_lines_into(out_buf *o, const unsigned char *p, int len)
{
    for (int i = 0; i < len; i += UU_LINE_BYTES)
    {
        int n = std::min(UU_LINE_BYTES, len - i);

        CHECK_FOR_INTERRUPTS();
        out_byte(o, uu_char(n));
        for (int k = 0; k < n; k += 3)
        {
            unsigned b0 = p[i + k];
            unsigned b1 = k + 1 < n ? p[i + k + 1] : 0;
            unsigned b2 = k + 2 < n ? p[i + k + 2] : 0;
            char e[4] = {uu_char(b0 >> 2), uu_char(((b0 << 4) | (b1 >> 4)) & 63),
                         uu_char(((b1 << 2) | (b2 >> 6)) & 63), uu_char(b2 & 63)};

            out_bytes(o, e, 4);
        }
        out_bytes(o, "\r\n", 2);
    }
}

/* ---- argument helpers ---- */

int32 encoding_arg(FunctionCallInfo fcinfo, int arg, const char *func)
{
    int32 e = PG_ARGISNULL(arg) ? ENCODING_BASE64 : PG_GETARG_INT32(arg);

    if (e != ENCODING_BASE64 && e != ENCODING_QUOTED_PRINTABLE)
        ereport(ERROR,
                (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                 errmsg("%s: encoding %d is not valid", func, e),
                 errdetail("It is 1 (base64) or 2 (quoted-printable).")));
    return e;
}

/* The encoding named by an optional charset argument; NULL is the database's. */
int charset_arg(FunctionCallInfo fcinfo, int arg, const char *func)
{
    if (PG_NARGS() <= arg || PG_ARGISNULL(arg))
        return GetDatabaseEncoding();
    return zk_charset_encoding(text_to_cstring(PG_GETARG_TEXT_PP(arg)), func);
}

/* Converted bytes must make valid text of the database encoding. */
text *decoded_text(const char *p, int len, int from, const char *func)
{
    int n;
    const char *t = zk_convert_bytes(p, len, from, GetDatabaseEncoding(), &n, func);

    return cstring_to_text_with_len(t, n);
}

/* ---- MIME header words (RFC 2047) ---- */

inline bool q_literal(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           strchr("!*+-/", c) != nullptr;
}

void q_encode_into(out_buf *o, const unsigned char *p, int len)
{
    for (int i = 0; i < len; i++)
    {
        if ((i & (CHUNK - 1)) == 0)
            CHECK_FOR_INTERRUPTS();
        if (p[i] == ' ')
            out_byte(o, '_');
        else if (p[i] != '\0' && q_literal(p[i]))
            out_byte(o, static_cast<char>(p[i]));
        else
            qp_escape(o, p[i]);
    }
}

void q_decode_into(out_buf *o, const unsigned char *p, int len, const char *func, int64 pos_base)
{
    out_reserve(o, len);
    for (int i = 0; i < len; i++)
    {
        if ((i & (CHUNK - 1)) == 0)
            CHECK_FOR_INTERRUPTS();
        if (p[i] == '_')
            o->s.data[o->s.len++] = ' ';
        else if (p[i] == '=')
        {
            int hi = i + 1 < len ? hex_value(p[i + 1]) : -1;
            int lo = i + 2 < len ? hex_value(p[i + 2]) : -1;

            if (hi < 0 || lo < 0)
                bad_input(func, pos_base + i + 1,
                          "\"=\" is not followed by two hexadecimal digits");
            o->s.data[o->s.len++] = static_cast<char>((hi << 4) | lo);
            i += 2;
        }
        else
            o->s.data[o->s.len++] = static_cast<char>(p[i]);
    }
}

/* Where an encoded word "=?charset?B|Q?text?=" starting at p[at] ends, -1 when none does. */
struct mime_word
{
    int cs_start, cs_end; /* the charset name, without an RFC 2231 language ("UTF-8*en") */
    int kind_at;          /* the B or Q */
    int text_start, text_end;
    int end;              /* just past "?=" */
};

bool mime_word_at(const unsigned char *p, int len, int at, mime_word *w)
{
    if (at + 1 >= len || p[at] != '=' || p[at + 1] != '?')
        return false;
    int q1 = at + 2;

    while (q1 < len && p[q1] != '?' && !is_space(p[q1]))
        q1++;
    if (q1 + 2 >= len || p[q1] != '?' || p[q1 + 2] != '?' || q1 == at + 2)
        return false;
    int end = q1 + 3;

    while (end + 1 < len && !(p[end] == '?' && p[end + 1] == '=') && !is_space(p[end]))
        end++;
    if (end + 1 >= len || p[end] != '?')
        return false;
    w->cs_start = at + 2;
    w->cs_end = w->cs_start;
    while (w->cs_end < q1 && p[w->cs_end] != '*')
        w->cs_end++;
    w->kind_at = q1 + 1;
    w->text_start = q1 + 3;
    w->text_end = end;
    w->end = end + 2;
    return true;
}

/* The word's text decoded and converted to the database encoding, appended to o. */
void mime_word_decode(out_buf *o, const unsigned char *p, const mime_word &w, const char *func)
{
    char kind = static_cast<char>(pg_ascii_toupper(p[w.kind_at]));

    if (kind != 'B' && kind != 'Q')
        bad_input(func, w.kind_at + 1, psprintf("unknown MIME encoding \"%c\"", p[w.kind_at]));

    char *charset = pnstrdup(reinterpret_cast<const char *>(p + w.cs_start), w.cs_end - w.cs_start);
    int encoding = zk_charset_encoding(charset, func);
    int n = w.text_end - w.text_start;
    out_buf raw;

    out_init(&raw, n, func);
    if (kind == 'B')
        base64_decode_into(&raw, p + w.text_start, n, func, w.text_start);
    else
        q_decode_into(&raw, p + w.text_start, n, func, w.text_start);

    text *t = decoded_text(out_data(&raw), out_length(&raw), encoding, func);

    out_bytes(o, VARDATA_ANY(t), VARSIZE_ANY_EXHDR(t));
}

} // namespace

ZARVIK_FUNCTION(utl_encode_base64_encode)
{
    bytes in = bytes_of(PG_GETARG_DATUM(0));
    out_buf o;

    out_init(&o, (static_cast<int64>(in.len) + 2) / 3 * 4 * 66 / 64, "utl_encode.base64_encode");
    base64_encode_into(&o, in.p, in.len, true);
    PG_RETURN_BYTEA_P(out_value(&o));
}

ZARVIK_FUNCTION(utl_encode_base64_decode)
{
    bytes in = bytes_of(PG_GETARG_DATUM(0));
    out_buf o;

    out_init(&o, in.len / 4 * 3 + 3, "utl_encode.base64_decode");
    base64_decode_into(&o, in.p, in.len, "utl_encode.base64_decode", 0);
    PG_RETURN_BYTEA_P(out_value(&o));
}

ZARVIK_FUNCTION(utl_encode_quoted_printable_encode)
{
    bytes in = bytes_of(PG_GETARG_DATUM(0));
    out_buf o;

    out_init(&o, in.len + in.len / 8, "utl_encode.quoted_printable_encode");
    qp_encode_into(&o, in.p, in.len);
    PG_RETURN_BYTEA_P(out_value(&o));
}

ZARVIK_FUNCTION(utl_encode_quoted_printable_decode)
{
    bytes in = bytes_of(PG_GETARG_DATUM(0));
    out_buf o;

    out_init(&o, in.len, "utl_encode.quoted_printable_decode");
    qp_decode_into(&o, in.p, in.len, "utl_encode.quoted_printable_decode", 0);
    PG_RETURN_BYTEA_P(out_value(&o));
}

namespace {

/* The arguments (buf, encode_charset, encoding) of the encoders: buf in that character set. */
struct encode_args
{
    bytes converted;
    int charset;
    int32 encoding;
};

encode_args encode_args_of(FunctionCallInfo fcinfo, const char *func)
{
    text *buf = PG_GETARG_TEXT_PP(0);
    encode_args a;

    a.charset = charset_arg(fcinfo, 1, func);
    a.encoding = encoding_arg(fcinfo, 2, func);
    a.converted.p = reinterpret_cast<const unsigned char *>(
        zk_convert_bytes(VARDATA_ANY(buf), VARSIZE_ANY_EXHDR(buf), GetDatabaseEncoding(),
                         a.charset, &a.converted.len, func));
    return a;
}

} // namespace

/* text_encode(buf, encode_charset, encoding): buf converted to the charset, then encoded. */
ZARVIK_FUNCTION(utl_encode_text_encode)
{
    const char *func = "utl_encode.text_encode";

    if (PG_ARGISNULL(0))
        PG_RETURN_NULL();
    encode_args a = encode_args_of(fcinfo, func);
    const unsigned char *p = a.converted.p;
    int len = a.converted.len;
    int32 encoding = a.encoding;
    out_buf o;

    out_init(&o, static_cast<int64>(len) * 3 / 2 + 4, func);
    if (encoding == ENCODING_BASE64)
        base64_encode_into(&o, p, len, true);
    else
        qp_encode_into(&o, p, len);
    PG_RETURN_TEXT_P(reinterpret_cast<text *>(out_value(&o)));
}

/* text_decode(buf, encode_charset, encoding): decoded, then converted from the charset. */
ZARVIK_FUNCTION(utl_encode_text_decode)
{
    const char *func = "utl_encode.text_decode";

    if (PG_ARGISNULL(0))
        PG_RETURN_NULL();
    bytes in = bytes_of(PG_GETARG_DATUM(0));
    int from = charset_arg(fcinfo, 1, func);
    int32 encoding = encoding_arg(fcinfo, 2, func);
    out_buf o;

    out_init(&o, in.len, func);
    if (encoding == ENCODING_BASE64)
        base64_decode_into(&o, in.p, in.len, func, 0);
    else
        qp_decode_into(&o, in.p, in.len, func, 0);
    PG_RETURN_TEXT_P(decoded_text(out_data(&o), out_length(&o), from, func));
}

/* mimeheader_encode(buf, encode_charset, encoding): one encoded word "=?charset?B|Q?...?=". */
ZARVIK_FUNCTION(utl_encode_mimeheader_encode)
{
    const char *func = "utl_encode.mimeheader_encode";

    if (PG_ARGISNULL(0))
        PG_RETURN_NULL();
    encode_args a = encode_args_of(fcinfo, func);
    const unsigned char *p = a.converted.p;
    int len = a.converted.len;
    int32 encoding = a.encoding;
    const char *charset = zk_charset_mime_name(a.charset);
    out_buf o;

    out_init(&o, static_cast<int64>(len) * 3 + 32, func);
    out_bytes(&o, "=?", 2);
    out_bytes(&o, charset, strlen(charset));
    out_bytes(&o, encoding == ENCODING_BASE64 ? "?B?" : "?Q?", 3);
    if (encoding == ENCODING_BASE64)
        base64_encode_into(&o, p, len, false);
    else
        q_encode_into(&o, p, len);
    out_bytes(&o, "?=", 2);
    PG_RETURN_TEXT_P(reinterpret_cast<text *>(out_value(&o)));
}

/*
 * mimeheader_decode(buf): every encoded word decoded and converted to the database encoding,
 * the text between words kept, and white space between two adjacent words dropped (RFC 2047).
 */
ZARVIK_FUNCTION(utl_encode_mimeheader_decode)
{
    const char *func = "utl_encode.mimeheader_decode";
    bytes in = bytes_of(PG_GETARG_DATUM(0));
    out_buf o;

    out_init(&o, in.len, func);
    bool after_word = false;

    for (int i = 0; i < in.len;)
    {
        mime_word w;

        if ((i & (CHUNK - 1)) == 0)
            CHECK_FOR_INTERRUPTS();
        if (mime_word_at(in.p, in.len, i, &w))
        {
            mime_word_decode(&o, in.p, w, func);
            i = w.end;
            after_word = true;
            continue;
        }
        if (after_word && is_space(in.p[i]))
        {
            int j = i;

            while (j < in.len && is_space(in.p[j]))
                j++;
            /* White space between two encoded words is not part of the text. */
            if (!mime_word_at(in.p, in.len, j, &w))
                out_bytes(&o, reinterpret_cast<const char *>(in.p + i), j - i);
            i = j;
            continue;
        }
        after_word = false;
        out_byte(&o, static_cast<char>(in.p[i]));
        i++;
    }
    text *t = reinterpret_cast<text *>(out_value(&o));

    zk_verify_text(GetDatabaseEncoding(), VARDATA(t), VARSIZE(t) - VARHDRSZ, func);
    PG_RETURN_TEXT_P(t);
}

/*
 * uuencode(r, type, filename, permission): type 1 is a complete file (begin line, data, end
 * line), 2 its first piece (begin line and data), 3 a middle piece (data), 4 the last piece
 * (data and end line).
 */
ZARVIK_FUNCTION(utl_encode_uuencode)
{
    const char *func = "utl_encode.uuencode";

    if (PG_ARGISNULL(0))
        PG_RETURN_NULL();
    bytes in = bytes_of(PG_GETARG_DATUM(0));
    int32 type = PG_ARGISNULL(1) ? 1 : PG_GETARG_INT32(1);
    const char *filename = PG_ARGISNULL(2) ? "uuencode.txt" : text_to_cstring(PG_GETARG_TEXT_PP(2));
    const char *permission = PG_ARGISNULL(3) ? "0" : text_to_cstring(PG_GETARG_TEXT_PP(3));
    out_buf o;

    if (type < 1 || type > 4)
        ereport(ERROR,
                (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                 errmsg("%s: type %d is not valid", func, type),
                 errdetail("It is 1 (complete), 2 (header piece), 3 (middle piece) or 4 (end piece).")));
    if (strpbrk(filename, "\r\n") || strpbrk(permission, "\r\n"))
        ereport(ERROR,
                (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                 errmsg("%s: the file name and permission must not contain line breaks", func)));

    out_init(&o, static_cast<int64>(in.len) * 62 / 45 + 64 + strlen(filename), func);
    if (type == 1 || type == 2)
    {
        char *begin = psprintf("begin %s %s\r\n", permission, filename);

        out_bytes(&o, begin, strlen(begin));
    }
    uu_lines_into(&o, in.p, in.len);
    if (type == 1 || type == 4)
        out_bytes(&o, "`\r\nend\r\n", 8);
    PG_RETURN_BYTEA_P(out_value(&o));
}

/* uudecode(r): the data lines of a uuencoded file or piece; begin and end lines are skipped. */
ZARVIK_FUNCTION(utl_encode_uudecode)
{
    const char *func = "utl_encode.uudecode";
    bytes in = bytes_of(PG_GETARG_DATUM(0));
    out_buf o;

    out_init(&o, in.len, func);
    for (int i = 0; i < in.len;)
    {
        int eol = i;

        CHECK_FOR_INTERRUPTS();
        while (eol < in.len && in.p[eol] != '\n')
            eol++;
        int end = eol > i && in.p[eol - 1] == '\r' ? eol - 1 : eol;
        int line_len = end - i;
        const unsigned char *line = in.p + i;
        int line_start = i;

        i = eol + 1;
        if (line_len == 0 || (line_len >= 6 && memcmp(line, "begin ", 6) == 0) ||
            (line_len == 3 && memcmp(line, "end", 3) == 0))
            continue;

        bool ok = true;
        int n = uu_value(line[0], &ok);

        if (!ok)
            bad_input(func, line_start + 1, "invalid uuencode length character");
        if ((n + 2) / 3 * 4 > line_len - 1)
            bad_input(func, line_start + 1, "uuencode line shorter than its length says");
        out_reserve(&o, n + 2);
        for (int k = 0, c = 1; k < n; k += 3, c += 4)
        {
            int v[4];

            for (int m = 0; m < 4; m++)
            {
                v[m] = uu_value(line[c + m], &ok);
                if (!ok)
                    bad_input(func, line_start + c + m + 1, "invalid uuencode character");
            }
            unsigned char b[3] = {static_cast<unsigned char>((v[0] << 2) | (v[1] >> 4)),
                                  static_cast<unsigned char>((v[1] << 4) | (v[2] >> 2)),
                                  static_cast<unsigned char>((v[2] << 6) | v[3])};

            out_bytes(&o, reinterpret_cast<const char *>(b), std::min(3, n - k));
        }
    }
    PG_RETURN_BYTEA_P(out_value(&o));
}
