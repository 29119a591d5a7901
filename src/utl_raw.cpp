/*
 * utl_raw.cpp: UTL_RAW on bytea (Oracle's RAW), and the character-set service shared with
 * UTL_ENCODE: Oracle's character set names mapped to the server's encodings, and conversion
 * through the server's own conversion functions.
 *
 * Oracle has no empty RAW: a zero-length RAW is NULL.  The functions whose Oracle result for
 * NULL is a value (compare, concat) therefore take NULL as empty; those that raise VALUE_ERROR
 * for a NULL or empty RAW (reverse, copies, translate, overlay) raise 22023 for both.
 */
#include "zarvik.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

extern "C" {
#include "access/detoast.h"
}

namespace {

constexpr int32 BIG_ENDIAN_ORDER = 1;
constexpr int32 LITTLE_ENDIAN_ORDER = 2;
constexpr int32 MACHINE_ENDIAN_ORDER = 3;

struct bytes
{
    const unsigned char *p;
    int len;
};

/* A NULL argument read as no bytes: p points at an empty string, never null, for memcpy's sake. */
const bytes NO_BYTES{reinterpret_cast<const unsigned char *>(""), 0};

bytes bytes_of(Datum d)
{
    bytea *b = DatumGetByteaPP(d);

    return bytes{reinterpret_cast<const unsigned char *>(VARDATA_ANY(b)),
                 static_cast<int>(VARSIZE_ANY_EXHDR(b))};
}

bytea *new_bytea(int64 len, const char *func)
{
    zk_check_value_size(len, func);

    bytea *r = static_cast<bytea *>(palloc(VARHDRSZ + len));

    SET_VARSIZE(r, VARHDRSZ + len);
    return r;
}

unsigned char *data_of(bytea *b)
{
    return reinterpret_cast<unsigned char *>(VARDATA(b));
}

void value_error(const char *func, const char *what, const char *detail)
{
    ereport(ERROR,
            (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
             errmsg("utl_raw.%s: %s", func, what),
             errdetail("%s", detail),
             errhint("Oracle raises VALUE_ERROR here.")));
}

/* The bytes of a RAW that Oracle requires to be neither NULL nor empty. */
bytes required(FunctionCallInfo fcinfo, int arg, const char *func, const char *name)
{
    if (PG_ARGISNULL(arg))
        value_error(func, psprintf("%s is NULL", name), "The argument must hold at least one byte.");

    bytes b = bytes_of(PG_GETARG_DATUM(arg));

    if (b.len == 0)
        value_error(func, psprintf("%s is empty", name), "The argument must hold at least one byte.");
    return b;
}

/* Bytes between interrupt checks in the byte loops. */
constexpr int CHUNK = 1 << 20;

enum class bit_op
{
    and_op,
    or_op,
    xor_op
};

template <bit_op op> inline uint64 combine(uint64 a, uint64 b)
{
    if constexpr (op == bit_op::and_op)
        return a & b;
    else if constexpr (op == bit_op::or_op)
        return a | b;
    else
        return a ^ b;
}

/* r1 op r2 over the shorter length; the rest of the longer one is appended unchanged. */
template <bit_op op> Datum bit_combine(FunctionCallInfo fcinfo, const char *func)
{
    bytes a = bytes_of(PG_GETARG_DATUM(0));
    bytes b = bytes_of(PG_GETARG_DATUM(1));
    int common = std::min(a.len, b.len);
    const bytes &longer = a.len >= b.len ? a : b;
    bytea *r = new_bytea(longer.len, func);
    unsigned char *out = data_of(r);

    for (int done = 0; done < common; done += CHUNK)
    {
        int end = std::min(common, done + CHUNK);
        int i = done;

        CHECK_FOR_INTERRUPTS();
        for (; i + 8 <= end; i += 8)
        {
            uint64 x, y;

            memcpy(&x, a.p + i, 8);
            memcpy(&y, b.p + i, 8);
            x = combine<op>(x, y);
            memcpy(out + i, &x, 8);
        }
        for (; i < end; i++)
            out[i] = static_cast<unsigned char>(combine<op>(a.p[i], b.p[i]));
    }
    memcpy(out + common, longer.p + common, longer.len - common);
    PG_RETURN_BYTEA_P(r);
}

int32 endianess_arg(FunctionCallInfo fcinfo, int arg, const char *func)
{
    int32 e = PG_ARGISNULL(arg) ? BIG_ENDIAN_ORDER : PG_GETARG_INT32(arg);

    if (e == MACHINE_ENDIAN_ORDER)
#ifdef WORDS_BIGENDIAN
        e = BIG_ENDIAN_ORDER;
#else
        e = LITTLE_ENDIAN_ORDER;
#endif
    if (e != BIG_ENDIAN_ORDER && e != LITTLE_ENDIAN_ORDER)
        value_error(func, psprintf("endianess %d is not valid", e),
                    "It is utl_raw.big_endian() (1), little_endian() (2) or machine_endian() (3).");
    return e;
}

/* ---- character sets ---- */

struct charset_name
{
    std::string_view oracle;
    pg_enc encoding;
};

/* Oracle's names of the character sets the server can hold or convert. */
constexpr std::array<charset_name, 43> ORACLE_CHARSETS = {{
    {"AL32UTF8", PG_UTF8},         {"UTF8", PG_UTF8},           {"UTFE", PG_UTF8},
    {"US7ASCII", PG_SQL_ASCII},    {"WE8ISO8859P1", PG_LATIN1}, {"EE8ISO8859P2", PG_LATIN2},
    {"SE8ISO8859P3", PG_LATIN3},   {"NEE8ISO8859P4", PG_LATIN4}, {"CL8ISO8859P5", PG_ISO_8859_5},
    {"AR8ISO8859P6", PG_ISO_8859_6}, {"EL8ISO8859P7", PG_ISO_8859_7},
    {"IW8ISO8859P8", PG_ISO_8859_8}, {"WE8ISO8859P9", PG_LATIN5},
    {"NE8ISO8859P10", PG_LATIN6},  {"BLT8ISO8859P13", PG_LATIN7}, {"CEL8ISO8859P14", PG_LATIN8},
    {"WE8ISO8859P15", PG_LATIN9},  {"EE8ISO8859P16", PG_LATIN10}, {"WE8MSWIN1252", PG_WIN1252},
    {"EE8MSWIN1250", PG_WIN1250},  {"CL8MSWIN1251", PG_WIN1251}, {"EL8MSWIN1253", PG_WIN1253},
    {"TR8MSWIN1254", PG_WIN1254},  {"IW8MSWIN1255", PG_WIN1255}, {"AR8MSWIN1256", PG_WIN1256},
    {"BLT8MSWIN1257", PG_WIN1257}, {"VN8MSWIN1258", PG_WIN1258}, {"TH8TISASCII", PG_WIN874},
    {"RU8PC866", PG_WIN866},       {"CL8KOI8R", PG_KOI8R},       {"CL8KOI8U", PG_KOI8U},
    {"JA16EUC", PG_EUC_JP},        {"JA16EUCTILDE", PG_EUC_JP},  {"JA16SJIS", PG_SJIS},
    {"JA16SJISTILDE", PG_SJIS},    {"ZHS16CGB231280", PG_EUC_CN}, {"ZHS16GBK", PG_GBK},
    {"ZHS32GB18030", PG_GB18030},  {"ZHT16BIG5", PG_BIG5},       {"ZHT16MSWIN950", PG_BIG5},
    {"ZHT32EUC", PG_EUC_TW},       {"KO16KSC5601", PG_EUC_KR},   {"KO16MSWIN949", PG_UHC},
}};

struct mime_name
{
    pg_enc encoding;
    const char *name;
};

constexpr std::array<mime_name, 20> MIME_NAMES = {{
    {PG_UTF8, "UTF-8"},          {PG_SQL_ASCII, "US-ASCII"},  {PG_LATIN1, "ISO-8859-1"},
    {PG_LATIN2, "ISO-8859-2"},   {PG_LATIN9, "ISO-8859-15"},  {PG_WIN1250, "windows-1250"},
    {PG_WIN1251, "windows-1251"}, {PG_WIN1252, "windows-1252"}, {PG_EUC_JP, "EUC-JP"},
    {PG_SJIS, "Shift_JIS"},      {PG_EUC_KR, "EUC-KR"},       {PG_BIG5, "Big5"},
    {PG_GBK, "GBK"},             {PG_GB18030, "GB18030"},     {PG_KOI8R, "KOI8-R"},
    {PG_KOI8U, "KOI8-U"},        {PG_EUC_CN, "GB2312"},       {PG_ISO_8859_5, "ISO-8859-5"},
    {PG_ISO_8859_7, "ISO-8859-7"}, {PG_LATIN5, "ISO-8859-9"},
}};

} // namespace

int zk_charset_encoding(const char *name, const char *func)
{
    for (const charset_name &c : ORACLE_CHARSETS)
        if (pg_strcasecmp(c.oracle.data(), name) == 0)
            return c.encoding;
    for (const mime_name &m : MIME_NAMES)
        if (pg_strcasecmp(m.name, name) == 0)
            return m.encoding;

    int enc = pg_char_to_encoding(name);

    /* The server's own names and aliases (LATIN1, ISO-8859-1, utf8, EUC_JP, ...). */
    if (enc >= 0 && PG_VALID_ENCODING(enc))
        return enc;
    ereport(ERROR,
            (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
             errmsg("%s: unknown character set \"%.64s\"", func, name),
             errdetail("Oracle's names (AL32UTF8, WE8ISO8859P1, WE8MSWIN1252, JA16EUC, ...) and "
                       "the server's encoding names are accepted."),
             errhint("UTF-16 character sets (AL16UTF16) are not available.")));
    return -1; /* not reached */
}

const char *zk_charset_mime_name(int encoding)
{
    for (const mime_name &m : MIME_NAMES)
        if (m.encoding == encoding)
            return m.name;
    return pg_encoding_to_char(encoding);
}

void zk_verify_text(int encoding, const char *p, int len, const char *func)
{
    if (pg_verify_mbstr(encoding, p, len, true))
        return;

    /* Find the first character that does not pass, to name its position. */
    int i = 0;

    for (int n = 0; i < len; n++)
    {
        int w = std::min(pg_encoding_mblen(encoding, p + i), len - i);

        if ((n & (CHUNK - 1)) == 0)
            CHECK_FOR_INTERRUPTS();
        if (p[i] == '\0' || !pg_verify_mbstr(encoding, p + i, w, true))
            break;
        i += w;
    }
    ereport(ERROR,
            (errcode(ERRCODE_CHARACTER_NOT_IN_REPERTOIRE),
             errmsg("%s: invalid byte sequence for encoding \"%s\" at byte position %d", func,
                    pg_encoding_to_char(encoding), i + 1),
             errdetail("The byte there is 0x%02x.", static_cast<unsigned char>(p[std::min(i, len - 1)]))));
}

const char *zk_convert_bytes(const char *p, int len, int from, int to, int *out_len,
                             const char *func)
{
    /* A conversion to US7ASCII keeps only 7-bit bytes; the server's SQL_ASCII checks nothing. */
    if (to == PG_SQL_ASCII || from == PG_SQL_ASCII)
    {
        for (int i = 0; i < len; i++)
            if (static_cast<unsigned char>(p[i]) >= 0x80 || p[i] == '\0')
                ereport(ERROR,
                        (errcode(ERRCODE_UNTRANSLATABLE_CHARACTER),
                         errmsg("byte 0x%02x at position %d has no equivalent in US7ASCII",
                                static_cast<unsigned char>(p[i]), i + 1)));
        *out_len = len;
        return p;
    }
    /* Checked first, so that a bad byte is reported with its position. */
    zk_verify_text(from, p, len, func);
    if (from == to)
    {
        *out_len = len;
        return p;
    }

    /* The conversion functions need a terminated string. */
    char *src = static_cast<char *>(palloc(len + 1));

    memcpy(src, p, len);
    src[len] = '\0';
    char *out = reinterpret_cast<char *>(
        pg_do_encoding_conversion(reinterpret_cast<unsigned char *>(src), len, from, to));

    *out_len = out == src ? len : static_cast<int>(strlen(out));
    return out;
}

/* ---- UTL_RAW ---- */

ZARVIK_FUNCTION(utl_raw_cast_to_raw)
{
    text *t = PG_GETARG_TEXT_PP(0);
    int len = VARSIZE_ANY_EXHDR(t);
    bytea *r = new_bytea(len, "utl_raw.cast_to_raw");

    memcpy(data_of(r), VARDATA_ANY(t), len);
    PG_RETURN_BYTEA_P(r);
}

/* The bytes must be valid text of the database encoding: a bad sequence raises 22021. */
ZARVIK_FUNCTION(utl_raw_cast_to_varchar2)
{
    bytes b = bytes_of(PG_GETARG_DATUM(0));
    const char *p = reinterpret_cast<const char *>(b.p);

    zk_verify_text(GetDatabaseEncoding(), p, b.len, "utl_raw.cast_to_varchar2");
    PG_RETURN_TEXT_P(cstring_to_text_with_len(p, b.len));
}

/* concat(r1, ..., r12): NULL arguments count as empty; all NULL (or empty) gives NULL. */
ZARVIK_FUNCTION(utl_raw_concat)
{
    int64 total = 0;

    for (int i = 0; i < PG_NARGS(); i++)
        if (!PG_ARGISNULL(i))
            total += toast_raw_datum_size(PG_GETARG_DATUM(i)) - VARHDRSZ;
    if (total == 0)
        PG_RETURN_NULL();

    bytea *r = new_bytea(total, "utl_raw.concat");
    unsigned char *out = data_of(r);

    for (int i = 0; i < PG_NARGS(); i++)
        if (!PG_ARGISNULL(i))
        {
            bytes b = bytes_of(PG_GETARG_DATUM(i));

            memcpy(out, b.p, b.len);
            out += b.len;
        }
    PG_RETURN_BYTEA_P(r);
}

ZARVIK_FUNCTION(utl_raw_length)
{
    PG_RETURN_INT32(toast_raw_datum_size(PG_GETARG_DATUM(0)) - VARHDRSZ);
}

/*
 * substr(r, pos [, len]): pos counts from the start (> 0) or the end (< 0); pos 0, a pos
 * outside r, len < 1 and a range past the end raise, as Oracle's VALUE_ERROR.  An empty r is
 * Oracle's NULL and gives NULL.
 */
ZARVIK_FUNCTION(utl_raw_substr)
{
    if (PG_ARGISNULL(0) || PG_ARGISNULL(1))
        PG_RETURN_NULL();

    bytes b = bytes_of(PG_GETARG_DATUM(0));
    int64 pos = PG_GETARG_INT32(1);

    if (b.len == 0)
        PG_RETURN_NULL();
    if (pos == 0 || pos > b.len || -pos > b.len)
        value_error("substr", psprintf("position %lld is outside the RAW",
                                       static_cast<long long>(pos)),
                    psprintf("The RAW holds %d bytes: a position is 1 to %d or -1 to -%d.", b.len,
                             b.len, b.len));
    int64 start = pos > 0 ? pos - 1 : b.len + pos;
    int64 len = b.len - start;

    if (!PG_ARGISNULL(2))
    {
        int64 want = PG_GETARG_INT32(2);

        if (want < 1 || want > len)
            value_error("substr", psprintf("length %lld is out of range",
                                           static_cast<long long>(want)),
                        psprintf("From position %lld the RAW holds %lld bytes.",
                                 static_cast<long long>(pos), static_cast<long long>(len)));
        len = want;
    }

    bytea *r = new_bytea(len, "utl_raw.substr");

    memcpy(data_of(r), b.p + start, len);
    PG_RETURN_BYTEA_P(r);
}

/*
 * compare(r1, r2 [, pad]): 0 when equal once the shorter is extended with the pad byte (the
 * first byte of pad, 0x00 by default), else the 1-based position of the first difference.
 */
ZARVIK_FUNCTION(utl_raw_compare)
{
    bytes a = PG_ARGISNULL(0) ? NO_BYTES : bytes_of(PG_GETARG_DATUM(0));
    bytes b = PG_ARGISNULL(1) ? NO_BYTES : bytes_of(PG_GETARG_DATUM(1));
    unsigned char pad = 0;

    if (PG_NARGS() > 2 && !PG_ARGISNULL(2))
    {
        bytes p = bytes_of(PG_GETARG_DATUM(2));

        if (p.len > 0)
            pad = p.p[0];
    }

    int common = std::min(a.len, b.len);

    for (int done = 0; done < common; done += CHUNK)
    {
        int end = std::min(common, done + CHUNK);

        CHECK_FOR_INTERRUPTS();
        if (memcmp(a.p + done, b.p + done, end - done) != 0)
            for (int i = done; i < end; i++)
                if (a.p[i] != b.p[i])
                    PG_RETURN_INT32(i + 1);
    }

    const bytes &longer = a.len >= b.len ? a : b;

    for (int i = common; i < longer.len; i++)
    {
        if (((i - common) & (CHUNK - 1)) == 0)
            CHECK_FOR_INTERRUPTS();
        if (longer.p[i] != pad)
            PG_RETURN_INT32(i + 1);
    }
    PG_RETURN_INT32(0);
}

ZARVIK_FUNCTION(utl_raw_bit_and)
{
    return bit_combine<bit_op::and_op>(fcinfo, "utl_raw.bit_and");
}

ZARVIK_FUNCTION(utl_raw_bit_or)
{
    return bit_combine<bit_op::or_op>(fcinfo, "utl_raw.bit_or");
}

ZARVIK_FUNCTION(utl_raw_bit_xor)
{
    return bit_combine<bit_op::xor_op>(fcinfo, "utl_raw.bit_xor");
}

ZARVIK_FUNCTION(utl_raw_bit_complement)
{
    bytes a = bytes_of(PG_GETARG_DATUM(0));
    bytea *r = new_bytea(a.len, "utl_raw.bit_complement");
    unsigned char *out = data_of(r);

    for (int i = 0; i < a.len; i++)
    {
        if ((i & (CHUNK - 1)) == 0)
            CHECK_FOR_INTERRUPTS();
        out[i] = static_cast<unsigned char>(~a.p[i]);
    }
    PG_RETURN_BYTEA_P(r);
}

ZARVIK_FUNCTION(utl_raw_reverse)
{
    bytes a = required(fcinfo, 0, "reverse", "r");
    bytea *r = new_bytea(a.len, "utl_raw.reverse");
    unsigned char *out = data_of(r);

    for (int i = 0; i < a.len; i++)
    {
        if ((i & (CHUNK - 1)) == 0)
            CHECK_FOR_INTERRUPTS();
        out[i] = a.p[a.len - 1 - i];
    }
    PG_RETURN_BYTEA_P(r);
}

/* copies(r, n): n copies of r; n < 1 raises, and so does a result past the 1 GB limit. */
ZARVIK_FUNCTION(utl_raw_copies)
{
    bytes a = required(fcinfo, 0, "copies", "r");

    if (PG_ARGISNULL(1))
        value_error("copies", "n is NULL", "The number of copies is at least 1.");
    int64 n = PG_GETARG_INT64(1);

    if (n < 1)
        value_error("copies", psprintf("n %lld is out of range", static_cast<long long>(n)),
                    "The number of copies is at least 1.");
    if (n > ZK_MAX_VALUE_BYTES / a.len)
        zk_check_value_size(ZK_MAX_VALUE_BYTES + 1, "utl_raw.copies");

    bytea *r = new_bytea(n * a.len, "utl_raw.copies");
    unsigned char *out = data_of(r);

    for (int64 i = 0; i < n; i++)
    {
        if ((i & 0xFFFF) == 0)
            CHECK_FOR_INTERRUPTS();
        memcpy(out + i * a.len, a.p, a.len);
    }
    PG_RETURN_BYTEA_P(r);
}

/*
 * translate(r, from_set, to_set): each byte of r found in from_set (its first occurrence there)
 * becomes the byte at the same place in to_set, or is removed when to_set is shorter.
 */
ZARVIK_FUNCTION(utl_raw_translate)
{
    bytes a = required(fcinfo, 0, "translate", "r");
    bytes from = required(fcinfo, 1, "translate", "from_set");
    bytes to = required(fcinfo, 2, "translate", "to_set");
    int map[256];

    std::fill(map, map + 256, -1);
    for (int i = 0; i < 256; i++)
        map[i] = i;
    bool seen[256] = {};

    for (int i = 0; i < from.len; i++)
    {
        unsigned char c = from.p[i];

        if (seen[c])
            continue;
        seen[c] = true;
        map[c] = i < to.len ? to.p[i] : -1;
    }

    bytea *r = new_bytea(a.len, "utl_raw.translate");
    unsigned char *out = data_of(r);
    int n = 0;

    for (int i = 0; i < a.len; i++)
    {
        if ((i & (CHUNK - 1)) == 0)
            CHECK_FOR_INTERRUPTS();
        if (map[a.p[i]] >= 0)
            out[n++] = static_cast<unsigned char>(map[a.p[i]]);
    }
    if (n == 0)
        PG_RETURN_NULL();
    SET_VARSIZE(r, VARHDRSZ + n);
    PG_RETURN_BYTEA_P(r);
}

/*
 * overlay(overlay_str, target, pos, len, pad): len bytes of target from pos are replaced by
 * overlay_str, cut to len or extended with the pad byte; target is padded up to pos when it is
 * shorter.  len defaults to the length of overlay_str.
 */
ZARVIK_FUNCTION(utl_raw_overlay)
{
    bytes ov = required(fcinfo, 0, "overlay", "overlay_str");
    bytes target = PG_ARGISNULL(1) ? NO_BYTES : bytes_of(PG_GETARG_DATUM(1));
    int64 pos = PG_ARGISNULL(2) ? 1 : PG_GETARG_INT32(2);
    int64 len = PG_ARGISNULL(3) ? ov.len : PG_GETARG_INT32(3);
    unsigned char pad = 0;

    if (!PG_ARGISNULL(4))
    {
        bytes p = bytes_of(PG_GETARG_DATUM(4));

        if (p.len > 0)
            pad = p.p[0];
    }
    if (pos < 1)
        value_error("overlay", psprintf("position %lld is out of range",
                                        static_cast<long long>(pos)),
                    "The position is at least 1.");
    if (len < 0)
        value_error("overlay", psprintf("length %lld is out of range",
                                        static_cast<long long>(len)),
                    "The length is at least 0.");

    int64 head = std::min<int64>(pos - 1, target.len);
    int64 gap = pos - 1 - head;
    int64 after = std::min<int64>(target.len, pos - 1 + len);
    int64 tail = target.len - after;
    int64 total = head + gap + len + tail;
    bytea *r = new_bytea(total, "utl_raw.overlay");
    unsigned char *out = data_of(r);
    int64 copy = std::min<int64>(len, ov.len);

    memcpy(out, target.p, head);
    memset(out + head, pad, gap);
    memcpy(out + head + gap, ov.p, copy);
    memset(out + head + gap + copy, pad, len - copy);
    memcpy(out + head + gap + len, target.p + after, tail);
    if (total == 0)
        PG_RETURN_NULL();
    PG_RETURN_BYTEA_P(r);
}

ZARVIK_FUNCTION(utl_raw_cast_from_binary_integer)
{
    if (PG_ARGISNULL(0))
        PG_RETURN_NULL();
    uint32 n = static_cast<uint32>(PG_GETARG_INT32(0));
    int32 e = endianess_arg(fcinfo, 1, "cast_from_binary_integer");
    bytea *r = new_bytea(4, "utl_raw.cast_from_binary_integer");
    unsigned char *out = data_of(r);

    for (int i = 0; i < 4; i++)
    {
        int shift = e == BIG_ENDIAN_ORDER ? 8 * (3 - i) : 8 * i;

        out[i] = static_cast<unsigned char>(n >> shift);
    }
    PG_RETURN_BYTEA_P(r);
}

/*
 * cast_to_binary_integer(r [, endianess]): a RAW of 1 to 4 bytes as a signed 32-bit integer;
 * a shorter RAW stands for the low-order bytes (zero-extended).
 */
ZARVIK_FUNCTION(utl_raw_cast_to_binary_integer)
{
    if (PG_ARGISNULL(0))
        PG_RETURN_NULL();
    bytes a = bytes_of(PG_GETARG_DATUM(0));
    int32 e = endianess_arg(fcinfo, 1, "cast_to_binary_integer");

    if (a.len == 0)
        PG_RETURN_NULL();
    if (a.len > 4)
        value_error("cast_to_binary_integer", psprintf("the RAW holds %d bytes", a.len),
                    "A binary integer is 1 to 4 bytes long.");

    uint32 n = 0;

    for (int i = 0; i < a.len; i++)
    {
        int k = e == BIG_ENDIAN_ORDER ? i : a.len - 1 - i;

        n = (n << 8) | a.p[k];
    }
    PG_RETURN_INT32(static_cast<int32>(n));
}

namespace {

/* The character set of a name given alone or in Oracle's language_territory.charset form. */
const char *charset_part(const char *name)
{
    const char *dot = strrchr(name, '.');

    return dot ? dot + 1 : name;
}

} // namespace

/* convert(r, to_charset, from_charset): the bytes of r converted between character sets. */
ZARVIK_FUNCTION(utl_raw_convert)
{
    bytes a = bytes_of(PG_GETARG_DATUM(0));
    const char *to_name = charset_part(text_to_cstring(PG_GETARG_TEXT_PP(1)));
    const char *from_name = charset_part(text_to_cstring(PG_GETARG_TEXT_PP(2)));
    int to = zk_charset_encoding(to_name, "utl_raw.convert");
    int from = zk_charset_encoding(from_name, "utl_raw.convert");
    int len;
    const char *out = zk_convert_bytes(reinterpret_cast<const char *>(a.p), a.len, from, to, &len,
                                       "utl_raw.convert");
    bytea *r = new_bytea(len, "utl_raw.convert");

    memcpy(data_of(r), out, len);
    PG_RETURN_BYTEA_P(r);
}
