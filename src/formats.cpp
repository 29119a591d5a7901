/*
 * formats.cpp: Oracle's datetime and number format models, and the NLS settings they read.
 *
 * A model's text is parsed once into a flat block (a header, an array of elements, the bytes of
 * its literals), so that the block can be copied whole: into fn_extra for a call site, or into
 * the "extra" of a setting by its check hook, which is how a setting that is no model is
 * refused when it is set.  Writing a value walks the elements into one buffer sized from the
 * model (no allocation per element); reading walks them over the input by Oracle's rules:
 * without FX, punctuation may differ, names may be abbreviated or not, leading zeros may be
 * missing and elements missing at the end take their defaults; with FX, the input must match.
 *
 * The calendar is the server's (proleptic Gregorian), as for every other date function here.
 */
#include "formats.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <initializer_list>

extern "C" {
#include "access/xact.h"
#include "common/shortest_dec.h"
#include "pgtime.h"
#include "utils/datetime.h"
#include "utils/numeric.h"
#include "utils/timestamp.h"
}

namespace {

/* Longest model text accepted; beyond it a model is refused as Oracle refuses one. */
constexpr int MAX_MODEL_BYTES = 1024;
/* Input quoted in an error's detail is cut to this many bytes. */
constexpr int DETAIL_INPUT_BYTES = 200;

/* ---- Languages ---- */

/*
 * Names are kept in UTF-8, upper case and lower case; the capitalised form is the lower one
 * with its first letter raised (no name starts with a letter outside ASCII).  In any other
 * database encoding they are converted once per session (see language_names).
 */
struct Language
{
    const char *name;
    const char *months_upper[12];
    const char *months_lower[12];
    const char *mon_upper[12];
    const char *mon_lower[12];
    const char *days_upper[7]; /* Sunday first */
    const char *days_lower[7];
    const char *dy_upper[7];
    const char *dy_lower[7];
};

constexpr Language LANGUAGES[] = {
    {"AMERICAN",
     {"JANUARY", "FEBRUARY", "MARCH", "APRIL", "MAY", "JUNE", "JULY", "AUGUST", "SEPTEMBER",
      "OCTOBER", "NOVEMBER", "DECEMBER"},
     {"january", "february", "march", "april", "may", "june", "july", "august", "september",
      "october", "november", "december"},
     {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"},
     {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"},
     {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"},
     {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"},
     {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"},
     {"sun", "mon", "tue", "wed", "thu", "fri", "sat"}},
    {"GERMAN",
     {"JANUAR", "FEBRUAR", "MÄRZ", "APRIL", "MAI", "JUNI", "JULI", "AUGUST", "SEPTEMBER",
      "OKTOBER", "NOVEMBER", "DEZEMBER"},
     {"januar", "februar", "märz", "april", "mai", "juni", "juli", "august", "september",
      "oktober", "november", "dezember"},
     {"JAN", "FEB", "MRZ", "APR", "MAI", "JUN", "JUL", "AUG", "SEP", "OKT", "NOV", "DEZ"},
     {"jan", "feb", "mrz", "apr", "mai", "jun", "jul", "aug", "sep", "okt", "nov", "dez"},
     {"SONNTAG", "MONTAG", "DIENSTAG", "MITTWOCH", "DONNERSTAG", "FREITAG", "SAMSTAG"},
     {"sonntag", "montag", "dienstag", "mittwoch", "donnerstag", "freitag", "samstag"},
     {"SO", "MO", "DI", "MI", "DO", "FR", "SA"},
     {"so", "mo", "di", "mi", "do", "fr", "sa"}},
    {"FRENCH",
     {"JANVIER", "FÉVRIER", "MARS", "AVRIL", "MAI", "JUIN", "JUILLET", "AOÛT", "SEPTEMBRE",
      "OCTOBRE", "NOVEMBRE", "DÉCEMBRE"},
     {"janvier", "février", "mars", "avril", "mai", "juin", "juillet", "août", "septembre",
      "octobre", "novembre", "décembre"},
     {"JANV.", "FÉVR.", "MARS", "AVR.", "MAI", "JUIN", "JUIL.", "AOÛT", "SEPT.", "OCT.", "NOV.",
      "DÉC."},
     {"janv.", "févr.", "mars", "avr.", "mai", "juin", "juil.", "août", "sept.", "oct.", "nov.",
      "déc."},
     {"DIMANCHE", "LUNDI", "MARDI", "MERCREDI", "JEUDI", "VENDREDI", "SAMEDI"},
     {"dimanche", "lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi"},
     {"DIM.", "LUN.", "MAR.", "MER.", "JEU.", "VEN.", "SAM."},
     {"dim.", "lun.", "mar.", "mer.", "jeu.", "ven.", "sam."}},
    {"SPANISH",
     {"ENERO", "FEBRERO", "MARZO", "ABRIL", "MAYO", "JUNIO", "JULIO", "AGOSTO", "SEPTIEMBRE",
      "OCTUBRE", "NOVIEMBRE", "DICIEMBRE"},
     {"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio", "agosto", "septiembre",
      "octubre", "noviembre", "diciembre"},
     {"ENE", "FEB", "MAR", "ABR", "MAY", "JUN", "JUL", "AGO", "SEP", "OCT", "NOV", "DIC"},
     {"ene", "feb", "mar", "abr", "may", "jun", "jul", "ago", "sep", "oct", "nov", "dic"},
     {"DOMINGO", "LUNES", "MARTES", "MIÉRCOLES", "JUEVES", "VIERNES", "SÁBADO"},
     {"domingo", "lunes", "martes", "miércoles", "jueves", "viernes", "sábado"},
     {"DOM", "LUN", "MAR", "MIÉ", "JUE", "VIE", "SÁB"},
     {"dom", "lun", "mar", "mié", "jue", "vie", "sáb"}},
    {"ITALIAN",
     {"GENNAIO", "FEBBRAIO", "MARZO", "APRILE", "MAGGIO", "GIUGNO", "LUGLIO", "AGOSTO",
      "SETTEMBRE", "OTTOBRE", "NOVEMBRE", "DICEMBRE"},
     {"gennaio", "febbraio", "marzo", "aprile", "maggio", "giugno", "luglio", "agosto",
      "settembre", "ottobre", "novembre", "dicembre"},
     {"GEN", "FEB", "MAR", "APR", "MAG", "GIU", "LUG", "AGO", "SET", "OTT", "NOV", "DIC"},
     {"gen", "feb", "mar", "apr", "mag", "giu", "lug", "ago", "set", "ott", "nov", "dic"},
     {"DOMENICA", "LUNEDÌ", "MARTEDÌ", "MERCOLEDÌ", "GIOVEDÌ", "VENERDÌ", "SABATO"},
     {"domenica", "lunedì", "martedì", "mercoledì", "giovedì", "venerdì", "sabato"},
     {"DOM", "LUN", "MAR", "MER", "GIO", "VEN", "SAB"},
     {"dom", "lun", "mar", "mer", "gio", "ven", "sab"}},
};
constexpr int LANGUAGE_COUNT = sizeof(LANGUAGES) / sizeof(LANGUAGES[0]);

/* Other names of the languages above (ENGLISH writes as AMERICAN does). */
struct LanguageAlias
{
    const char *name;
    int index;
};
constexpr LanguageAlias LANGUAGE_ALIASES[] = {
    {"AMERICAN", 0}, {"ENGLISH", 0}, {"GERMAN", 1}, {"FRENCH", 2}, {"SPANISH", 3}, {"ITALIAN", 4}};

enum NameKind : uint8
{
    NAME_MONTH,
    NAME_MON,
    NAME_DAY,
    NAME_DY,
    NAME_KINDS
};

/* Names of one kind, in the database encoding, with their widths in characters. */
struct NameSet
{
    const char *upper[12];
    const char *lower[12];
    uint8 upper_len[12];
    uint8 lower_len[12];
    uint8 chars[12];
    uint8 count;
    uint8 max_chars;
    uint8 max_bytes;
};

struct LanguageNames
{
    NameSet sets[NAME_KINDS];
};

LanguageNames *language_names_cache[LANGUAGE_COUNT];

int utf8_chars(const char *s)
{
    int n = 0;

    for (; *s; s++)
        if ((static_cast<unsigned char>(*s) & 0xC0) != 0x80)
            n++;
    return n;
}

bool is_ascii(const char *s)
{
    for (; *s; s++)
        if (static_cast<unsigned char>(*s) >= 0x80)
            return false;
    return true;
}

/* A name in the database encoding, kept for the session. */
const char *server_name(const char *utf8)
{
    int encoding = GetDatabaseEncoding();

    if (encoding == PG_UTF8 || encoding == PG_SQL_ASCII || is_ascii(utf8))
        return utf8;
    char *converted = reinterpret_cast<char *>(pg_do_encoding_conversion(
        reinterpret_cast<unsigned char *>(const_cast<char *>(utf8)), static_cast<int>(strlen(utf8)),
        PG_UTF8, encoding));

    if (converted == utf8)
        return utf8;
    char *kept = MemoryContextStrdup(TopMemoryContext, converted);

    pfree(converted);
    return kept;
}

/*
 * The names of a language in the database encoding, built at first use in the session.  A
 * name the database encoding cannot hold raises the server's conversion error then.
 */
const LanguageNames *language_names(int language)
{
    if (language_names_cache[language] != nullptr)
        return language_names_cache[language];
    const Language &l = LANGUAGES[language];
    LanguageNames *names = static_cast<LanguageNames *>(
        MemoryContextAllocZero(TopMemoryContext, sizeof(LanguageNames)));
    const char *const *sources[NAME_KINDS][2] = {{l.months_upper, l.months_lower},
                                                 {l.mon_upper, l.mon_lower},
                                                 {l.days_upper, l.days_lower},
                                                 {l.dy_upper, l.dy_lower}};

    for (int k = 0; k < NAME_KINDS; k++)
    {
        NameSet &set = names->sets[k];

        set.count = (k == NAME_MONTH || k == NAME_MON) ? 12 : 7;
        for (int i = 0; i < set.count; i++)
        {
            set.upper[i] = server_name(sources[k][0][i]);
            set.lower[i] = server_name(sources[k][1][i]);
            set.upper_len[i] = static_cast<uint8>(strlen(set.upper[i]));
            set.lower_len[i] = static_cast<uint8>(strlen(set.lower[i]));
            set.chars[i] = static_cast<uint8>(utf8_chars(sources[k][0][i]));
            set.max_chars = Max(set.max_chars, set.chars[i]);
            set.max_bytes = Max(set.max_bytes, static_cast<uint8>(strlen(set.upper[i])));
            set.max_bytes = Max(set.max_bytes, static_cast<uint8>(strlen(set.lower[i])));
        }
    }
    language_names_cache[language] = names;
    return names;
}

/* ---- NLS parameters ---- */

constexpr int CURRENCY_BYTES = 10 * 4 + 1; /* ten characters, as Oracle allows */

struct Territory
{
    const char *name;
    const char *iso;
};
constexpr Territory TERRITORIES[] = {
    {"AMERICA", "USD"},     {"AUSTRALIA", "AUD"},     {"AUSTRIA", "EUR"},
    {"BELGIUM", "EUR"},     {"BRAZIL", "BRL"},        {"CANADA", "CAD"},
    {"CHINA", "CNY"},       {"CZECH REPUBLIC", "CZK"}, {"DENMARK", "DKK"},
    {"FINLAND", "EUR"},     {"FRANCE", "EUR"},        {"GERMANY", "EUR"},
    {"GREECE", "EUR"},      {"INDIA", "INR"},         {"IRELAND", "EUR"},
    {"ITALY", "EUR"},       {"JAPAN", "JPY"},         {"KOREA", "KRW"},
    {"MEXICO", "MXN"},      {"NETHERLANDS", "EUR"},   {"NEW ZEALAND", "NZD"},
    {"NORWAY", "NOK"},      {"POLAND", "PLN"},        {"PORTUGAL", "EUR"},
    {"RUSSIA", "RUB"},      {"SPAIN", "EUR"},         {"SWEDEN", "SEK"},
    {"SWITZERLAND", "CHF"}, {"UNITED KINGDOM", "GBP"},
};

/* The parameters one call works with: the session's, or an nlsparam's overrides of them. */
struct Nls
{
    int language;
    char decimal;
    char group;
    char currency[CURRENCY_BYTES];
    char dual_currency[CURRENCY_BYTES];
    char iso_currency[4];
};

/* The session's values, kept by the settings' assign hooks. */
Nls session_nls = {0, '.', ',', "$", "$", "USD"};

bool ascii_iequal(const char *a, int alen, const char *b)
{
    int blen = static_cast<int>(strlen(b));

    if (alen != blen)
        return false;
    for (int i = 0; i < alen; i++)
        if (pg_ascii_toupper(static_cast<unsigned char>(a[i])) !=
            pg_ascii_toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

int find_language(const char *name, int len)
{
    for (const LanguageAlias &a : LANGUAGE_ALIASES)
        if (ascii_iequal(name, len, a.name))
            return a.index;
    return -1;
}

const char *find_territory(const char *name, int len)
{
    for (const Territory &t : TERRITORIES)
        if (ascii_iequal(name, len, t.name))
            return t.iso;
    return nullptr;
}

/* Why two characters cannot be the decimal character and group separator; nullptr if they can. */
const char *numeric_characters_problem(const char *s, int len)
{
    if (len != 2)
        return "The value must be exactly two single-byte characters: the decimal character, then the group separator.";
    for (int i = 0; i < 2; i++)
    {
        unsigned char c = static_cast<unsigned char>(s[i]);

        if (c >= 0x80 || isdigit(c) || c == '+' || c == '-' || c == '<' || c == '>' || c < 0x20)
            return "Neither character may be a digit, +, -, <, > or outside ASCII.";
    }
    if (s[0] == s[1])
        return "The decimal character and the group separator must differ.";
    return nullptr;
}

/* Why text cannot be a currency symbol; nullptr if it can. */
const char *currency_problem(const char *s, int len)
{
    if (len >= CURRENCY_BYTES || pg_mbstrlen_with_len(s, len) > 10)
        return "A currency symbol has at most ten characters.";
    return nullptr;
}

[[noreturn]] void raise_nlsparam_error(text *param, const char *detail)
{
    ereport(ERROR,
            (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
             errmsg("invalid NLS parameter string used in SQL function"),
             errdetail("NLS parameter \"%s\": %s", text_to_cstring(param), detail),
             errhint("Give NAME = value pairs such as NLS_DATE_LANGUAGE = German or "
                     "NLS_NUMERIC_CHARACTERS = ',.'.")));
    pg_unreachable();
}

/*
 * Applies an nlsparam argument to *nls: NAME = value pairs, the value a word or quoted with '
 * or " (a doubled quote inside stands for itself), separated by blanks or commas.
 */
void apply_nlsparam(Nls *nls, text *param)
{
    const char *s = VARDATA_ANY(param);
    const char *end = s + VARSIZE_ANY_EXHDR(param);
    char value[CURRENCY_BYTES + 64];
    bool dual_given = false;

    while (true)
    {
        while (s < end && (isspace(static_cast<unsigned char>(*s)) || *s == ','))
            s++;
        if (s >= end)
            break;
        const char *name = s;

        while (s < end && (isalnum(static_cast<unsigned char>(*s)) || *s == '_'))
            s++;
        int name_len = static_cast<int>(s - name);

        while (s < end && isspace(static_cast<unsigned char>(*s)))
            s++;
        if (name_len == 0 || s >= end || *s != '=')
            raise_nlsparam_error(param, "expected NAME = value.");
        s++;
        while (s < end && isspace(static_cast<unsigned char>(*s)))
            s++;
        int vlen = 0;

        if (s < end && (*s == '\'' || *s == '"'))
        {
            char quote = *s++;

            while (true)
            {
                if (s >= end)
                    raise_nlsparam_error(param, "unterminated quoted value.");
                if (*s == quote)
                {
                    if (s + 1 < end && s[1] == quote)
                        s++;
                    else
                    {
                        s++;
                        break;
                    }
                }
                if (vlen >= static_cast<int>(sizeof(value)) - 1)
                    raise_nlsparam_error(param, "value too long.");
                value[vlen++] = *s++;
            }
        }
        else
        {
            while (s < end && (isalnum(static_cast<unsigned char>(*s)) || *s == '_'))
            {
                if (vlen >= static_cast<int>(sizeof(value)) - 1)
                    raise_nlsparam_error(param, "value too long.");
                value[vlen++] = *s++;
            }
        }
        value[vlen] = '\0';
        if (ascii_iequal(name, name_len, "NLS_DATE_LANGUAGE"))
        {
            int language = find_language(value, vlen);

            if (language < 0)
                raise_nlsparam_error(param, "unknown date language.");
            nls->language = language;
        }
        else if (ascii_iequal(name, name_len, "NLS_NUMERIC_CHARACTERS"))
        {
            const char *problem = numeric_characters_problem(value, vlen);

            if (problem != nullptr)
                raise_nlsparam_error(param, problem);
            nls->decimal = value[0];
            nls->group = value[1];
        }
        else if (ascii_iequal(name, name_len, "NLS_CURRENCY") ||
                 ascii_iequal(name, name_len, "NLS_DUAL_CURRENCY"))
        {
            bool dual = name_len == static_cast<int>(strlen("NLS_DUAL_CURRENCY"));
            const char *problem = currency_problem(value, vlen);

            if (problem != nullptr)
                raise_nlsparam_error(param, problem);
            pg_verifymbstr(value, vlen, false);
            /* The dual currency (U) follows the local one unless given itself. */
            if (!dual)
                memcpy(nls->currency, value, vlen + 1);
            if (dual || !dual_given)
                memcpy(nls->dual_currency, value, vlen + 1);
            dual_given |= dual;
        }
        else if (ascii_iequal(name, name_len, "NLS_ISO_CURRENCY"))
        {
            const char *iso = find_territory(value, vlen);

            if (iso == nullptr)
                raise_nlsparam_error(param, "unknown territory.");
            memcpy(nls->iso_currency, iso, 4);
        }
        else if (ascii_iequal(name, name_len, "NLS_CALENDAR"))
        {
            if (!ascii_iequal(value, vlen, "GREGORIAN"))
                raise_nlsparam_error(param, "only the GREGORIAN calendar is available.");
        }
        else
            raise_nlsparam_error(param, "unknown parameter name.");
    }
}

/* ---- Errors ---- */

/* The input as an error's detail quotes it: cut at a character boundary. */
char *detail_text(const char *s, int len)
{
    int cut = len > DETAIL_INPUT_BYTES ? pg_mbcliplen(s, len, DETAIL_INPUT_BYTES) : len;

    return psprintf("%.*s%s", cut, s, cut < len ? "..." : "");
}

/* The character (from 1) of a model at which a problem found at byte offset lies. */
int model_position(const char *fmt, int len, int offset)
{
    return pg_mbstrlen_with_len(fmt, Min(offset, len)) + 1;
}

} // namespace

/* ---- Datetime models ---- */

namespace {

enum Elem : uint8
{
    E_LITERAL,
    E_AD,  /* AD or BC, A.D. or B.C. with NF_DOTS */
    E_AM,  /* AM or PM, A.M. or P.M. with NF_DOTS */
    E_CC,
    E_SCC,
    E_D,
    E_DAY,
    E_DY,
    E_DD,
    E_DDD,
    E_FF,
    E_HH12,
    E_HH24,
    E_IW,
    E_IYYY,
    E_IYY,
    E_IY,
    E_I,
    E_J,
    E_MI,
    E_MM,
    E_MON,
    E_MONTH,
    E_Q,
    E_RM,
    E_RR,
    E_RRRR,
    E_SS,
    E_SSSSS,
    E_TZD,
    E_TZH,
    E_TZM,
    E_TZR,
    E_WW,
    E_W,
    E_X,
    E_Y_YYY,
    E_YEAR,
    E_SYEAR,
    E_YYYY,
    E_SYYYY,
    E_YYY,
    E_YY,
    E_Y,
    /* pseudo-elements of the parser only */
    E_FM,
    E_FX,
    E_DL,
    E_DS,
    E_TS
};

/* Node flags. */
constexpr uint8 NF_FM = 0x01;       /* fill mode: no padding, no leading zeros */
constexpr uint8 NF_FX = 0x02;       /* exact reading */
constexpr uint8 NF_TH = 0x04;       /* ordinal suffix */
constexpr uint8 NF_TH_UPPER = 0x08; /* ... written ST, ND, RD, TH */
constexpr uint8 NF_SP = 0x10;       /* spelled out */
constexpr uint8 NF_DOTS = 0x20;     /* A.M., A.D. */
constexpr uint8 NF_QUOTED = 0x40;   /* literal from quoted text (must match when read) */
constexpr uint8 NF_PUNCT = 0x80;    /* literal of punctuation only (any punctuation reads it) */

enum Caps : uint8
{
    CAPS_UPPER,
    CAPS_INIT,
    CAPS_LOWER
};

struct DtNode
{
    uint8 elem;
    uint8 flags;
    uint8 caps;
    uint8 digits;    /* FF: 1 to 9 */
    uint16 lit_off;  /* literal: its bytes in the model's literal area */
    uint16 lit_len;
    uint16 src_off;  /* where the element starts in the model's text (for errors) */
};

/* What a model sets when read, one bit per field. */
enum Field : uint32
{
    F_YEAR = 1u << 0,
    F_MONTH = 1u << 1,
    F_DAY = 1u << 2,
    F_DDD = 1u << 3,
    F_DOW = 1u << 4,
    F_J = 1u << 5,
    F_HOUR12 = 1u << 6,
    F_HOUR24 = 1u << 7,
    F_MERIDIAN = 1u << 8,
    F_MINUTE = 1u << 9,
    F_SECOND = 1u << 10,
    F_SSSSS = 1u << 11,
    F_FRACTION = 1u << 12,
    F_TZH = 1u << 13,
    F_TZM = 1u << 14,
    F_TZR = 1u << 15,
    F_TZD = 1u << 16,
    F_ERA = 1u << 17,
};

/* A problem found in a model: raised when the model is used (or refused by a setting). */
struct ModelProblem
{
    int sqlstate;
    const char *message;
    const char *hint;
    int offset; /* in the model's text */
};

/*
 * The parsed model: header, nodes, literal bytes, all in one block of `size` bytes.  A model
 * that writes fine may still be unfit for reading (an element that appears twice, one that
 * cannot be read): that is kept in read_problem and raised only when reading.
 */
struct DtModel
{
    uint32 size;
    uint16 nnodes;
    uint8 kind;
    bool has_read_problem;
    uint32 fields;
    uint32 out_bound; /* bytes any value can take */
    ModelProblem read_problem;
    DtNode nodes[FLEXIBLE_ARRAY_MEMBER];
};

const char *dt_literals(const DtModel *m)
{
    return reinterpret_cast<const char *>(&m->nodes[m->nnodes]);
}

struct Keyword
{
    const char *text;
    uint8 elem;
    uint8 flags;
};

/* Searched in order: a longer keyword comes before every keyword it starts with. */
constexpr Keyword KEYWORDS[] = {
    {"A.D.", E_AD, NF_DOTS}, {"A.M.", E_AM, NF_DOTS}, {"AD", E_AD, 0}, {"AM", E_AM, 0},
    {"B.C.", E_AD, NF_DOTS}, {"BC", E_AD, 0},
    {"CC", E_CC, 0},
    {"DAY", E_DAY, 0}, {"DDD", E_DDD, 0}, {"DD", E_DD, 0}, {"DL", E_DL, 0}, {"DS", E_DS, 0},
    {"DY", E_DY, 0}, {"D", E_D, 0},
    {"FF", E_FF, 0}, {"FM", E_FM, 0}, {"FX", E_FX, 0},
    {"HH24", E_HH24, 0}, {"HH12", E_HH12, 0}, {"HH", E_HH12, 0},
    {"IYYY", E_IYYY, 0}, {"IYY", E_IYY, 0}, {"IY", E_IY, 0}, {"IW", E_IW, 0}, {"I", E_I, 0},
    {"J", E_J, 0},
    {"MONTH", E_MONTH, 0}, {"MON", E_MON, 0}, {"MM", E_MM, 0}, {"MI", E_MI, 0},
    {"P.M.", E_AM, NF_DOTS}, {"PM", E_AM, 0},
    {"Q", E_Q, 0},
    {"RRRR", E_RRRR, 0}, {"RR", E_RR, 0}, {"RM", E_RM, 0},
    {"SSSSS", E_SSSSS, 0}, {"SS", E_SS, 0}, {"SYYYY", E_SYYYY, 0}, {"SYEAR", E_SYEAR, 0},
    {"SCC", E_SCC, 0},
    {"TZD", E_TZD, 0}, {"TZH", E_TZH, 0}, {"TZM", E_TZM, 0}, {"TZR", E_TZR, 0}, {"TS", E_TS, 0},
    {"WW", E_WW, 0}, {"W", E_W, 0},
    {"X", E_X, 0},
    {"Y,YYY", E_Y_YYY, 0}, {"YYYY", E_YYYY, 0}, {"YYY", E_YYY, 0}, {"YEAR", E_YEAR, 0},
    {"YY", E_YY, 0}, {"Y", E_Y, 0},
};

bool is_numeric_elem(uint8 e)
{
    switch (e)
    {
        case E_CC: case E_SCC: case E_D: case E_DD: case E_DDD: case E_HH12: case E_HH24:
        case E_IW: case E_IYYY: case E_IYY: case E_IY: case E_I: case E_J: case E_MI: case E_MM:
        case E_Q: case E_RR: case E_RRRR: case E_SS: case E_SSSSS: case E_WW: case E_W:
        case E_Y_YYY: case E_YYYY: case E_SYYYY: case E_YYY: case E_YY: case E_Y:
            return true;
        default:
            return false;
    }
}

/* Elements that only write: Oracle cannot read them either. */
bool is_write_only_elem(uint8 e)
{
    switch (e)
    {
        case E_CC: case E_SCC: case E_IW: case E_IYYY: case E_IYY: case E_IY: case E_I:
        case E_WW: case E_W: case E_Q: case E_YEAR: case E_SYEAR:
            return true;
        default:
            return false;
    }
}

/* Field an element sets when read, for the checks of twice-given and conflicting fields. */
uint32 elem_field(uint8 e)
{
    switch (e)
    {
        case E_AD: return F_ERA;
        case E_AM: return F_MERIDIAN;
        case E_D: case E_DAY: case E_DY: return F_DOW;
        case E_DD: return F_DAY;
        case E_DDD: return F_DDD;
        case E_FF: return F_FRACTION;
        case E_HH12: return F_HOUR12;
        case E_HH24: return F_HOUR24;
        case E_J: return F_J;
        case E_MI: return F_MINUTE;
        case E_MM: case E_MON: case E_MONTH: case E_RM: return F_MONTH;
        case E_RR: case E_RRRR: case E_Y_YYY: case E_YYYY: case E_SYYYY: case E_YYY: case E_YY:
        case E_Y:
            return F_YEAR;
        case E_SS: return F_SECOND;
        case E_SSSSS: return F_SSSSS;
        case E_TZD: return F_TZD;
        case E_TZH: return F_TZH;
        case E_TZM: return F_TZM;
        case E_TZR: return F_TZR;
        default: return 0;
    }
}

/* Bytes one element can write at most. */
uint32 elem_bound(uint8 e)
{
    switch (e)
    {
        case E_MONTH: case E_MON: case E_DAY: case E_DY:
            return 64;
        case E_YEAR: case E_SYEAR:
            return 192;
        case E_TZR: case E_TZD:
            return TZ_STRLEN_MAX + 8;
        default:
            return 24; /* numbers, spelled numbers are bounded below */
    }
}
constexpr uint32 SPELLED_BOUND = 160;

/* Upper, capitalised or lower case, as the element's first two letters are written. */
uint8 caps_of(const char *s, int len)
{
    char first = 0, second = 0;

    for (int i = 0; i < len; i++)
    {
        if (!isalpha(static_cast<unsigned char>(s[i])))
            continue;
        if (first == 0)
            first = s[i];
        else
        {
            second = s[i];
            break;
        }
    }
    if (first == 0 || isupper(static_cast<unsigned char>(first)) == 0)
        return CAPS_LOWER;
    if (second != 0 && islower(static_cast<unsigned char>(second)))
        return CAPS_INIT;
    return CAPS_UPPER;
}

bool prefix_iequal(const char *s, const char *end, const char *word)
{
    for (; *word; word++, s++)
        if (s >= end || pg_ascii_toupper(static_cast<unsigned char>(*s)) != *word)
            return false;
    return true;
}

/* Parser state: nodes and literal bytes gathered before the block is laid out. */
struct DtParser
{
    DtNode *nodes;
    int nnodes;
    int max_nodes;
    char *lits;
    int nlits;
    int max_lits;
    uint32 fields;
    uint32 bound;
    DateTimeKind kind;
    ModelProblem problem;      /* first problem that makes the model unusable */
    bool has_problem;
    ModelProblem read_problem; /* first problem for reading only */
    bool has_read_problem;
};

void set_problem(DtParser *p, int sqlstate, const char *message, const char *hint, int offset)
{
    if (!p->has_problem)
    {
        p->problem = {sqlstate, message, hint, offset};
        p->has_problem = true;
    }
}

void set_read_problem(DtParser *p, int sqlstate, const char *message, const char *hint,
                      int offset)
{
    if (!p->has_read_problem)
    {
        p->read_problem = {sqlstate, message, hint, offset};
        p->has_read_problem = true;
    }
}

void add_literal(DtParser *p, const char *s, int len, uint8 flags, int src)
{
    /* Adjacent punctuation merges into one literal; quoted text stays on its own. */
    if (p->nnodes > 0 && !(flags & NF_QUOTED))
    {
        DtNode &last = p->nodes[p->nnodes - 1];

        if (last.elem == E_LITERAL && last.flags == (flags | NF_PUNCT) &&
            last.lit_off + last.lit_len == p->nlits)
        {
            memcpy(p->lits + p->nlits, s, len);
            p->nlits += len;
            last.lit_len = static_cast<uint16>(last.lit_len + len);
            p->bound += len;
            return;
        }
    }
    /* Only ASCII punctuation reads as any punctuation; other text (letters, or characters
     * outside ASCII such as 年) must be in the input as written. */
    bool punctuation = true;

    for (int k = 0; k < len && punctuation; k++)
        punctuation = static_cast<unsigned char>(s[k]) < 0x80 &&
                      !isalnum(static_cast<unsigned char>(s[k]));
    if (punctuation)
        flags |= NF_PUNCT;
    DtNode &n = p->nodes[p->nnodes++];

    n = {E_LITERAL, flags, 0, 0, static_cast<uint16>(p->nlits), static_cast<uint16>(len),
         static_cast<uint16>(src)};
    memcpy(p->lits + p->nlits, s, len);
    p->nlits += len;
    p->bound += len;
}

void parse_dt_text(DtParser *p, const char *s, int len, int src_base, bool expansion, bool fm,
                   bool fx);

/* Checks a field against those already given and records it. */
void note_field(DtParser *p, uint8 elem, int src)
{
    uint32 f = elem_field(elem);

    if (f == 0)
        return;
    uint32 hours = F_HOUR12 | F_HOUR24;

    if (p->fields & f)
    {
        if (f == F_YEAR)
            set_read_problem(p, ERRCODE_INVALID_PARAMETER_VALUE, "year may only be specified once",
                             "Give the year by one element only.", src);
        else if (f == F_MONTH)
            set_read_problem(p, ERRCODE_INVALID_PARAMETER_VALUE,
                             "month may only be specified once",
                             "Give the month by one element only.", src);
        else if (f == F_DOW)
            set_read_problem(p, ERRCODE_INVALID_PARAMETER_VALUE,
                             "day of week may only be specified once",
                             "Give the day of the week by one element only.", src);
        else
            set_read_problem(p, ERRCODE_INVALID_PARAMETER_VALUE, "format code appears twice",
                             "Give each element of the date once.", src);
    }
    else if ((f & hours) && (p->fields & hours))
        set_read_problem(p, ERRCODE_INVALID_PARAMETER_VALUE, "format code appears twice",
                         "Give the hour by one element only.", src);
    if ((f == F_MERIDIAN && (p->fields & F_HOUR24)) || (f == F_HOUR24 && (p->fields & F_MERIDIAN)))
        set_read_problem(p, ERRCODE_INVALID_PARAMETER_VALUE,
                         "'HH24' precludes use of meridian indicator",
                         "Use HH or HH12 with AM or PM, or HH24 alone.", src);
    if ((f == F_DDD && (p->fields & (F_MONTH | F_DAY))) ||
        ((f == F_MONTH || f == F_DAY) && (p->fields & F_DDD)))
        set_read_problem(p, ERRCODE_INVALID_PARAMETER_VALUE, "format code appears twice",
                         "Give the day either as day of year (DDD) or as month and day.", src);
    p->fields |= f;
}

/* The suffixes TH, SP, SPTH and THSP after a numeric element; returns the bytes taken. */
int parse_suffix(const char *s, const char *end, uint8 *flags)
{
    if (prefix_iequal(s, end, "SPTH") || prefix_iequal(s, end, "THSP"))
    {
        *flags |= NF_SP | NF_TH;
        return 4;
    }
    if (prefix_iequal(s, end, "SP"))
    {
        *flags |= NF_SP;
        return 2;
    }
    if (prefix_iequal(s, end, "TH"))
    {
        *flags |= NF_TH | (isupper(static_cast<unsigned char>(s[0])) ? NF_TH_UPPER : 0);
        return 2;
    }
    return 0;
}

void parse_dt_text(DtParser *p, const char *s, int len, int src_base, bool expansion, bool fm,
                   bool fx)
{
    const char *start = s;
    const char *end = s + len;

    while (s < end && !p->has_problem)
    {
        int src = src_base + (expansion ? 0 : static_cast<int>(s - start));

        if (p->nnodes >= p->max_nodes - 1)
        {
            set_problem(p, ERRCODE_INVALID_PARAMETER_VALUE,
                        "date format is too long for internal buffer",
                        "Shorten the format.", src);
            return;
        }
        if (*s == '"')
        {
            const char *q = ++s;

            while (q < end && *q != '"')
                q++;
            if (q >= end)
            {
                set_problem(p, ERRCODE_INVALID_PARAMETER_VALUE, "date format not recognized",
                            "Close the quoted text with a double quote.", src);
                return;
            }
            if (q > s)
                add_literal(p, s, static_cast<int>(q - s), NF_QUOTED | (fx ? NF_FX : 0), src);
            s = q + 1;
            continue;
        }
        unsigned char c = static_cast<unsigned char>(*s);

        if (!isalnum(c))
        {
            int clen = pg_mblen(s);

            if (clen > end - s)
                clen = static_cast<int>(end - s);
            add_literal(p, s, clen, fx ? NF_FX : 0, src);
            s += clen;
            continue;
        }
        const Keyword *kw = nullptr;

        for (const Keyword &k : KEYWORDS)
            if (prefix_iequal(s, end, k.text))
            {
                kw = &k;
                break;
            }
        if (kw == nullptr)
        {
            set_problem(p, ERRCODE_INVALID_PARAMETER_VALUE, "date format not recognized",
                        "Quote text that is not a format element with double quotes.", src);
            return;
        }
        int klen = static_cast<int>(strlen(kw->text));
        uint8 caps = caps_of(s, klen);
        s += klen;
        if (kw->elem == E_FM)
        {
            fm = !fm;
            continue;
        }
        if (kw->elem == E_FX)
        {
            fx = !fx;
            continue;
        }
        if (kw->elem == E_DS || kw->elem == E_DL || kw->elem == E_TS)
        {
            /*
             * The short and long date and the short time of the AMERICA territory, as Oracle
             * writes them: 1/4/2013, Friday, January 04, 2013, 10:18:59 AM.  Their own fill
             * mode, whatever the model's.
             */
            const char *expanded = kw->elem == E_DS ? "fmMM/DD/RRRR"
                                   : kw->elem == E_DL ? "fmDay, Month fmDD, YYYY"
                                                      : "HH:MI:SS AM";

            parse_dt_text(p, expanded, static_cast<int>(strlen(expanded)), src, true, false, fx);
            continue;
        }
        DtNode n = {kw->elem, static_cast<uint8>(kw->flags | (fm ? NF_FM : 0) | (fx ? NF_FX : 0)),
                    caps, 0, 0, 0, static_cast<uint16>(src)};

        if (kw->elem == E_FF)
        {
            n.digits = 6;
            if (s < end && *s >= '1' && *s <= '9')
                n.digits = static_cast<uint8>(*s++ - '0');
            if (p->kind == DateTimeKind::DATE)
                set_problem(p, ERRCODE_INVALID_PARAMETER_VALUE, "date format not recognized",
                            "Fractional seconds (FF) need a TIMESTAMP value, not a DATE.", src);
        }
        if ((kw->elem == E_TZD || kw->elem == E_TZH || kw->elem == E_TZM || kw->elem == E_TZR) &&
            p->kind != DateTimeKind::TIMESTAMP_TZ)
            set_problem(p, ERRCODE_INVALID_PARAMETER_VALUE, "date format not recognized",
                        "Time zone elements need a TIMESTAMP WITH TIME ZONE value.", src);
        uint32 bound = elem_bound(kw->elem);

        if (is_numeric_elem(kw->elem))
        {
            s += parse_suffix(s, end, &n.flags);
            if (n.flags & NF_SP)
                bound = SPELLED_BOUND;
            if (n.flags & NF_SP)
                set_read_problem(p, ERRCODE_INVALID_PARAMETER_VALUE,
                                 "format code cannot appear in date input format",
                                 "Spelled numbers (SP) are written only, never read.", src);
        }
        if (is_write_only_elem(kw->elem))
            set_read_problem(p, ERRCODE_INVALID_PARAMETER_VALUE,
                             "format code cannot appear in date input format",
                             "This element is written only, never read.", src);
        note_field(p, kw->elem, src);
        p->nodes[p->nnodes++] = n;
        p->bound += bound;
    }
}

/*
 * Parses a model into one block in the current memory context; nullptr with *problem set when
 * the text is no model of the kind.
 */
DtModel *parse_dt_model(const char *s, int len, DateTimeKind kind, ModelProblem *problem)
{
    if (len > MAX_MODEL_BYTES)
    {
        *problem = {ERRCODE_INVALID_PARAMETER_VALUE, "date format is too long for internal buffer",
                    "Shorten the format.", 0};
        return nullptr;
    }
    DtParser p = {};

    p.max_nodes = len * 7 + 16; /* DL, DS and TS expand to at most 13 nodes from two bytes */
    p.nodes = static_cast<DtNode *>(palloc(sizeof(DtNode) * p.max_nodes));
    p.max_lits = len * 4 + 16;
    p.lits = static_cast<char *>(palloc(p.max_lits));
    p.kind = kind;
    parse_dt_text(&p, s, len, 0, false, false, false);
    if (p.has_problem)
    {
        *problem = p.problem;
        pfree(p.nodes);
        pfree(p.lits);
        return nullptr;
    }
    Size size = offsetof(DtModel, nodes) + sizeof(DtNode) * p.nnodes + p.nlits;
    DtModel *m = static_cast<DtModel *>(palloc0(size));

    m->size = static_cast<uint32>(size);
    m->nnodes = static_cast<uint16>(p.nnodes);
    m->kind = static_cast<uint8>(kind);
    m->fields = p.fields;
    m->out_bound = p.bound + 1;
    m->has_read_problem = p.has_read_problem;
    m->read_problem = p.read_problem;
    memcpy(m->nodes, p.nodes, sizeof(DtNode) * p.nnodes);
    memcpy(const_cast<char *>(dt_literals(m)), p.lits, p.nlits);
    pfree(p.nodes);
    pfree(p.lits);
    return m;
}

/* A model's text as an error's detail shows it. */
[[noreturn]] void raise_model_problem(const ModelProblem &problem, const char *fmt, int len)
{
    ereport(ERROR,
            (errcode(problem.sqlstate), errmsg("%s", problem.message),
             errdetail("Format \"%s\", at character %d.", detail_text(fmt, len),
                       model_position(fmt, len, problem.offset)),
             errhint("%s", problem.hint)));
    pg_unreachable();
}

} // namespace

/* ---- Writing datetimes ---- */

namespace {

/* A value broken down for writing. */
struct DtParts
{
    int year; /* astronomical: 0 is 1 BC */
    int month, day, hour, minute, second, usec;
    int julian, wday, yday;
    int gmtoff;           /* seconds east of UTC */
    const char *abbrev;   /* zone abbreviation, or nullptr */
    const char *zone;     /* zone name, or nullptr */
};

void split_local(Timestamp local, DtParts *parts)
{
    int64 days = local / USECS_PER_DAY;
    int64 time = local - days * USECS_PER_DAY;

    if (time < 0)
    {
        time += USECS_PER_DAY;
        days--;
    }
    parts->julian = static_cast<int>(days + POSTGRES_EPOCH_JDATE);
    j2date(parts->julian, &parts->year, &parts->month, &parts->day);
    parts->wday = j2day(parts->julian);
    parts->yday = parts->julian - date2j(parts->year, 1, 1) + 1;
    parts->usec = static_cast<int>(time % USECS_PER_SEC);
    int secs = static_cast<int>(time / USECS_PER_SEC);

    parts->hour = secs / 3600;
    parts->minute = secs / 60 % 60;
    parts->second = secs % 60;
}

/* Writes value as decimal digits, zero-padded to width unless fill mode. */
char *put_int(char *out, int64 value, int width, bool fm)
{
    char buf[24];
    int n = 0;
    uint64 v = value < 0 ? -static_cast<uint64>(value) : static_cast<uint64>(value);

    if (value < 0)
        *out++ = '-';
    do
    {
        buf[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v > 0);
    if (!fm)
        for (int i = n; i < width; i++)
            *out++ = '0';
    while (n > 0)
        *out++ = buf[--n];
    return out;
}

const char *ordinal_suffix(int64 n)
{
    int64 m = (n < 0 ? -n : n) % 100;

    if (m >= 11 && m <= 13)
        return "TH";
    switch (m % 10)
    {
        case 1: return "ST";
        case 2: return "ND";
        case 3: return "RD";
        default: return "TH";
    }
}

constexpr const char *ONES[] = {"ZERO", "ONE", "TWO", "THREE", "FOUR", "FIVE", "SIX", "SEVEN",
                                "EIGHT", "NINE", "TEN", "ELEVEN", "TWELVE", "THIRTEEN",
                                "FOURTEEN", "FIFTEEN", "SIXTEEN", "SEVENTEEN", "EIGHTEEN",
                                "NINETEEN"};
constexpr const char *TENS[] = {"", "", "TWENTY", "THIRTY", "FORTY", "FIFTY", "SIXTY",
                                "SEVENTY", "EIGHTY", "NINETY"};

/* Cardinal words of 0 <= n < 10^9, upper case. */
char *put_cardinal(char *out, int64 n)
{
    static const struct
    {
        int64 unit;
        const char *word;
    } scales[] = {{1000000, "MILLION"}, {1000, "THOUSAND"}};
    bool any = false;

    if (n == 0)
    {
        memcpy(out, "ZERO", 4);
        return out + 4;
    }
    for (const auto &scale : scales)
        if (n >= scale.unit)
        {
            out = put_cardinal(out, n / scale.unit);
            *out++ = ' ';
            out = stpcpy(out, scale.word);
            n %= scale.unit;
            any = true;
            if (n > 0)
                *out++ = ' ';
        }
    if (n >= 100)
    {
        out = stpcpy(out, ONES[n / 100]);
        out = stpcpy(out, " HUNDRED");
        n %= 100;
        if (n > 0)
            *out++ = ' ';
        any = true;
    }
    if (n >= 20)
    {
        out = stpcpy(out, TENS[n / 10]);
        if (n % 10 > 0)
        {
            *out++ = '-';
            out = stpcpy(out, ONES[n % 10]);
        }
    }
    else if (n > 0 || !any)
        out = stpcpy(out, ONES[n]);
    return out;
}

/* Turns the last word of spelled text (start..out) into its ordinal. */
char *make_ordinal(char *start, char *out)
{
    static const struct
    {
        const char *cardinal;
        const char *ordinal;
    } irregular[] = {{"ONE", "FIRST"},   {"TWO", "SECOND"},   {"THREE", "THIRD"},
                     {"FIVE", "FIFTH"},  {"EIGHT", "EIGHTH"}, {"NINE", "NINTH"},
                     {"TWELVE", "TWELFTH"}};
    char *word = out;

    while (word > start && word[-1] != ' ' && word[-1] != '-')
        word--;
    int wlen = static_cast<int>(out - word);

    for (const auto &ir : irregular)
        if (static_cast<int>(strlen(ir.cardinal)) == wlen && memcmp(word, ir.cardinal, wlen) == 0)
            return stpcpy(word, ir.ordinal);
    if (out[-1] == 'Y')
    {
        /* TWENTY -> TWENTIETH */
        out[-1] = 'I';
        return stpcpy(out, "ETH");
    }
    return stpcpy(out, "TH");
}

/* Applies the element's letter case to ASCII words written in upper case. */
void apply_caps(char *start, char *end, uint8 caps)
{
    if (caps == CAPS_UPPER)
        return;
    bool word_start = true;

    for (char *c = start; c < end; c++)
    {
        bool letter = isalpha(static_cast<unsigned char>(*c)) != 0;

        if (letter && !(caps == CAPS_INIT && word_start))
            *c = static_cast<char>(pg_ascii_tolower(static_cast<unsigned char>(*c)));
        word_start = !letter;
    }
}

char *put_spelled(char *out, int64 n, bool ordinal, uint8 caps)
{
    char *start = out;

    out = put_cardinal(out, n);
    if (ordinal)
        out = make_ordinal(start, out);
    apply_caps(start, out, caps);
    return out;
}

/* A year spelled as Oracle reads it out: NINETEEN NINETY-NINE, TWO THOUSAND FIVE. */
char *put_spelled_year(char *out, int year, uint8 caps)
{
    char *start = out;
    int hi = year / 100, lo = year % 100;

    if (year < 100 || (hi % 10 == 0 && lo < 10))
        out = put_cardinal(out, year);
    else
    {
        out = put_cardinal(out, hi);
        *out++ = ' ';
        if (lo == 0)
            out = stpcpy(out, "HUNDRED");
        else
            out = put_cardinal(out, lo);
    }
    apply_caps(start, out, caps);
    return out;
}

/* A number element: digits (or spelled), then the ordinal suffix. */
char *put_number_elem(char *out, const DtNode &n, int64 value, int width)
{
    if (n.flags & NF_SP)
        return put_spelled(out, value < 0 ? -value : value, (n.flags & NF_TH) != 0, n.caps);
    out = put_int(out, value, width, (n.flags & NF_FM) != 0);
    if (n.flags & NF_TH)
    {
        const char *suffix = ordinal_suffix(value);

        *out++ = (n.flags & NF_TH_UPPER) ? suffix[0] : static_cast<char>(pg_ascii_tolower(suffix[0]));
        *out++ = (n.flags & NF_TH_UPPER) ? suffix[1] : static_cast<char>(pg_ascii_tolower(suffix[1]));
    }
    return out;
}

/* A name in the element's letter case, blank-padded to the longest of its kind unless FM. */
char *put_name(char *out, const DtNode &n, const NameSet &set, int index)
{
    const char *name = n.caps == CAPS_UPPER ? set.upper[index] : set.lower[index];
    size_t len = strlen(name);

    memcpy(out, name, len);
    if (n.caps == CAPS_INIT)
        *out = static_cast<char>(pg_ascii_toupper(static_cast<unsigned char>(*out)));
    out += len;
    if (!(n.flags & NF_FM))
        for (int i = set.chars[index]; i < set.max_chars; i++)
            *out++ = ' ';
    return out;
}

char *put_word(char *out, const DtNode &n, const char *upper)
{
    char *start = out;

    out = stpcpy(out, upper);
    if (n.caps == CAPS_LOWER)
        apply_caps(start, out, CAPS_LOWER);
    else if (n.caps == CAPS_INIT)
    {
        for (char *c = start + 1; c < out; c++)
            *c = static_cast<char>(pg_ascii_tolower(static_cast<unsigned char>(*c)));
    }
    return out;
}

constexpr const char *ROMAN_MONTHS[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX",
                                        "X", "XI", "XII"};

int display_year(int year)
{
    return year > 0 ? year : 1 - year;
}

/* Writes one value with a model; out has room for m->out_bound bytes. */
char *write_dt(const DtModel *m, const DtParts &v, const Nls &nls, char *out)
{
    const char *lits = dt_literals(m);
    const LanguageNames *names = nullptr;
    int year = display_year(v.year);

    for (int i = 0; i < m->nnodes; i++)
    {
        const DtNode &n = m->nodes[i];
        bool fm = (n.flags & NF_FM) != 0;

        switch (n.elem)
        {
            case E_LITERAL:
                memcpy(out, lits + n.lit_off, n.lit_len);
                out += n.lit_len;
                break;
            case E_AD:
                out = put_word(out, n, v.year > 0 ? ((n.flags & NF_DOTS) ? "A.D." : "AD")
                                                  : ((n.flags & NF_DOTS) ? "B.C." : "BC"));
                break;
            case E_AM:
                out = put_word(out, n, v.hour < 12 ? ((n.flags & NF_DOTS) ? "A.M." : "AM")
                                                   : ((n.flags & NF_DOTS) ? "P.M." : "PM"));
                break;
            case E_SCC:
            case E_CC:
                if (n.elem == E_SCC)
                {
                    if (v.year <= 0)
                        *out++ = '-';
                    else if (!fm)
                        *out++ = ' ';
                }
                out = put_number_elem(out, n, (year + 99) / 100, 2);
                break;
            case E_D:
                out = put_number_elem(out, n, v.wday + 1, 1);
                break;
            case E_DAY:
            case E_DY:
                if (names == nullptr)
                    names = language_names(nls.language);
                out = put_name(out, n, names->sets[n.elem == E_DAY ? NAME_DAY : NAME_DY], v.wday);
                break;
            case E_DD:
                out = put_number_elem(out, n, v.day, 2);
                break;
            case E_DDD:
                out = put_number_elem(out, n, v.yday, 3);
                break;
            case E_FF:
            {
                int64 digits = v.usec;

                for (int d = 6; d > n.digits; d--)
                    digits /= 10;
                for (int d = 6; d < n.digits; d++)
                    digits *= 10;
                out = put_int(out, digits, n.digits, false);
                break;
            }
            case E_HH12:
                out = put_number_elem(out, n, v.hour % 12 == 0 ? 12 : v.hour % 12, 2);
                break;
            case E_HH24:
                out = put_number_elem(out, n, v.hour, 2);
                break;
            case E_IW:
                out = put_number_elem(out, n, date2isoweek(v.year, v.month, v.day), 2);
                break;
            case E_IYYY:
            case E_IYY:
            case E_IY:
            case E_I:
            {
                int iso = display_year(date2isoyear(v.year, v.month, v.day));
                int width = n.elem == E_IYYY ? 4 : n.elem == E_IYY ? 3 : n.elem == E_IY ? 2 : 1;
                int mod = width == 4 ? INT_MAX : width == 3 ? 1000 : width == 2 ? 100 : 10;

                out = put_number_elem(out, n, iso % mod, width);
                break;
            }
            case E_J:
                out = put_number_elem(out, n, v.julian, 7);
                break;
            case E_MI:
                out = put_number_elem(out, n, v.minute, 2);
                break;
            case E_MM:
                out = put_number_elem(out, n, v.month, 2);
                break;
            case E_MON:
            case E_MONTH:
                if (names == nullptr)
                    names = language_names(nls.language);
                out = put_name(out, n, names->sets[n.elem == E_MONTH ? NAME_MONTH : NAME_MON],
                               v.month - 1);
                break;
            case E_Q:
                out = put_number_elem(out, n, (v.month - 1) / 3 + 1, 1);
                break;
            case E_RM:
            {
                const char *roman = ROMAN_MONTHS[v.month - 1];
                char *start = out;

                out = stpcpy(out, roman);
                if (n.caps == CAPS_LOWER)
                    apply_caps(start, out, CAPS_LOWER);
                if (!fm)
                    while (out - start < 4)
                        *out++ = ' ';
                break;
            }
            case E_RR:
            case E_YY:
                out = put_number_elem(out, n, year % 100, 2);
                break;
            case E_YYY:
                out = put_number_elem(out, n, year % 1000, 3);
                break;
            case E_Y:
                out = put_number_elem(out, n, year % 10, 1);
                break;
            case E_RRRR:
            case E_YYYY:
                out = put_number_elem(out, n, year, 4);
                break;
            case E_SYYYY:
                if (v.year <= 0)
                    *out++ = '-';
                else if (!fm)
                    *out++ = ' ';
                out = put_number_elem(out, n, year, 4);
                break;
            case E_Y_YYY:
                if (n.flags & NF_SP)
                    out = put_number_elem(out, n, year, 0);
                else
                {
                    out = put_int(out, year / 1000, 1, false);
                    *out++ = ',';
                    DtNode rest = n;

                    rest.flags &= static_cast<uint8>(~NF_FM);
                    out = put_number_elem(out, rest, year % 1000, 3);
                }
                break;
            case E_YEAR:
            case E_SYEAR:
                if (n.elem == E_SYEAR)
                {
                    if (v.year <= 0)
                        *out++ = '-';
                    else if (!fm)
                        *out++ = ' ';
                }
                out = put_spelled_year(out, year, n.caps);
                break;
            case E_SS:
                out = put_number_elem(out, n, v.second, 2);
                break;
            case E_SSSSS:
                out = put_number_elem(out, n, (v.hour * 60 + v.minute) * 60 + v.second, 5);
                break;
            case E_WW:
                out = put_number_elem(out, n, (v.yday - 1) / 7 + 1, 2);
                break;
            case E_W:
                out = put_number_elem(out, n, (v.day - 1) / 7 + 1, 1);
                break;
            case E_X:
                *out++ = nls.decimal;
                break;
            case E_TZH:
            {
                int off = v.gmtoff;

                *out++ = off < 0 ? '-' : '+';
                out = put_int(out, (off < 0 ? -off : off) / 3600, 2, fm);
                break;
            }
            case E_TZM:
            {
                int off = v.gmtoff < 0 ? -v.gmtoff : v.gmtoff;

                out = put_int(out, off / 60 % 60, 2, fm);
                break;
            }
            case E_TZR:
            case E_TZD:
            {
                const char *name = n.elem == E_TZR ? v.zone : v.abbrev;

                /* A zone given as an offset (TimeZone '+05', "<+05>-05") writes as +05:00. */
                if (name == nullptr || name[0] == '\0' || name[0] == '<' || name[0] == '+' ||
                    name[0] == '-')
                {
                    int off = v.gmtoff < 0 ? -v.gmtoff : v.gmtoff;

                    *out++ = v.gmtoff < 0 ? '-' : '+';
                    out = put_int(out, off / 3600, 2, false);
                    *out++ = ':';
                    out = put_int(out, off / 60 % 60, 2, false);
                }
                else
                {
                    size_t len = strnlen(name, TZ_STRLEN_MAX);

                    memcpy(out, name, len);
                    out += len;
                }
                break;
            }
            default:
                break;
        }
    }
    return out;
}

} // namespace

/* ---- Reading datetimes ---- */

namespace {

/* What the reading of one input refers to in its errors. */
struct ReadSource
{
    const char *input;
    int input_len;
    const char *fmt;
    int fmt_len;
};

[[noreturn]] void raise_read_error(const ReadSource &src, int sqlstate, const char *message,
                                   const char *hint, const char *at)
{
    int pos = at == nullptr ? 0 : static_cast<int>(at - src.input);

    if (at != nullptr)
        ereport(ERROR,
                (errcode(sqlstate), errmsg("%s", message),
                 errdetail("Input \"%s\" with format \"%s\", at character %d of the input.",
                           detail_text(src.input, src.input_len), detail_text(src.fmt, src.fmt_len),
                           pg_mbstrlen_with_len(src.input, pos) + 1),
                 errhint("%s", hint)));
    ereport(ERROR,
            (errcode(sqlstate), errmsg("%s", message),
             errdetail("Input \"%s\" with format \"%s\".", detail_text(src.input, src.input_len),
                       detail_text(src.fmt, src.fmt_len)),
             errhint("%s", hint)));
    pg_unreachable();
}

/* The fields read, and which were given. */
struct DtRead
{
    uint32 given;
    int year;      /* as read: see year_digits and year_elem */
    int year_elem;
    int year_digits;
    bool negative_year;
    bool bc;
    int month, day, ddd, dow, julian;
    int hour, minute, second, sssss;
    bool pm;
    int64 nanos;
    int tzh, tzm;
    bool tzh_negative;
    pg_tz *zone;
    int zone_offset; /* seconds east, for an offset given as TZR */
    bool zone_is_offset;
};

/* The current date, for the defaults and the two-digit years: transaction start, local. */
struct Today
{
    TimestampTz at;
    pg_tz *zone;
    int year, month;
};
Today today_cache = {0, nullptr, 0, 0};

const Today &today()
{
    TimestampTz now = GetCurrentTransactionStartTimestamp();

    if (today_cache.zone != session_timezone || today_cache.at != now)
    {
        pg_tm tm;
        fsec_t fsec;
        int tz;

        if (timestamp2tm(now, &tz, &tm, &fsec, nullptr, nullptr) != 0)
            elog(ERROR, "current time out of range");
        today_cache = {now, session_timezone, tm.tm_year, tm.tm_mon};
    }
    return today_cache;
}

inline bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

/* Whether s starts with the len bytes of lit, ASCII letters in either case. */
bool match_text(const char *s, const char *end, const char *lit, int len)
{
    if (end - s < len)
        return false;
    for (int i = 0; i < len; i++)
        if (pg_ascii_toupper(static_cast<unsigned char>(s[i])) !=
            pg_ascii_toupper(static_cast<unsigned char>(lit[i])))
            return false;
    return true;
}

/* Case-insensitive match of name (either case form) at s; returns its byte length or 0. */
int match_name(const char *s, const char *end, const char *upper, const char *lower)
{
    for (const char *form : {upper, lower})
    {
        int len = static_cast<int>(strlen(form));

        if (len > 0 && match_text(s, end, form, len))
            return len;
    }
    return 0;
}

/* The longest name of the given sets matching at s: its index, and *len its byte length. */
int match_names(const char *s, const char *end, const NameSet *a, const NameSet *b, int *len)
{
    int best = -1;

    *len = 0;
    for (const NameSet *set : {a, b})
    {
        if (set == nullptr)
            continue;
        /* Every name starts with an ASCII letter: compare the rest only where that matches. */
        char first = static_cast<char>(pg_ascii_toupper(static_cast<unsigned char>(*s)));

        for (int i = 0; i < set->count; i++)
        {
            if (set->upper[i][0] != first)
                continue;
            int l = 0;

            if (match_text(s, end, set->upper[i], set->upper_len[i]))
                l = set->upper_len[i];
            else if (match_text(s, end, set->lower[i], set->lower_len[i]))
                l = set->lower_len[i];
            if (l > *len)
            {
                *len = l;
                best = i;
            }
        }
    }
    return best;
}

/* Reads up to width digits (at least one); *count gets how many. */
bool read_digits(const char *&s, const char *end, int width, int64 *value, int *count)
{
    int64 v = 0;
    int n = 0;

    while (s < end && n < width && is_digit(*s))
    {
        v = v * 10 + (*s++ - '0');
        n++;
    }
    *value = v;
    *count = n;
    return n > 0;
}

int elem_width(uint8 e, const DtNode &n)
{
    switch (e)
    {
        case E_YYYY: case E_SYYYY: case E_RRRR: return 4;
        case E_YYY: case E_DDD: return 3;
        case E_Y: case E_D: return 1;
        case E_SSSSS: return 5;
        case E_J: return 7;
        case E_FF: return (n.flags & NF_FX) ? n.digits : 9;
        default: return 2;
    }
}

/* Whether the node after i is an element that reads digits (so YY must not run into it). */
bool next_reads_digits(const DtModel *m, int i)
{
    return i + 1 < m->nnodes && m->nodes[i + 1].elem != E_LITERAL;
}

void skip_blanks(const char *&s, const char *end)
{
    while (s < end && isspace(static_cast<unsigned char>(*s)))
        s++;
}

/* The two-digit year rule: the century that puts the year nearest the current one. */
int rr_year(int yy)
{
    int current = today().year;
    int century = current / 100;
    int last = current % 100;

    if (yy < 50)
        return (last < 50 ? century : century + 1) * 100 + yy;
    return (last < 50 ? century - 1 : century) * 100 + yy;
}

int days_in_month(int year, int month)
{
    static const int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

    return month == 2 && isleap(year) ? 29 : DAYS[month - 1];
}

/* Reads str with the model into fields; errors name the input and the format. */
void read_dt_fields(const DtModel *m, const Nls &nls, const ReadSource &src, DtRead *r)
{
    const char *s = src.input;
    const char *end = src.input + src.input_len;
    const char *lits = dt_literals(m);
    const LanguageNames *names = nullptr;

    if (m->has_read_problem)
        raise_model_problem(m->read_problem, src.fmt, src.fmt_len);
    *r = {};
    for (int i = 0; i < m->nnodes; i++)
    {
        const DtNode &n = m->nodes[i];
        bool fx = (n.flags & NF_FX) != 0;

        if (n.elem == E_LITERAL)
        {
            const char *lit = lits + n.lit_off;
            bool punctuation = (n.flags & NF_PUNCT) != 0;
            if (fx || !punctuation)
            {
                /* Text must be there as written (letters in either case). */
                if (!fx)
                    skip_blanks(s, end);
                int len = n.lit_len;

                if (!fx && !punctuation)
                    while (len > 0 && isspace(static_cast<unsigned char>(lit[0])))
                    {
                        lit++;
                        len--;
                    }
                if (!fx && s >= end)
                    continue; /* text missing at the end, as elements may be */
                if (!match_text(s, end, lit, len))
                {
                    if (s >= end)
                        raise_read_error(src, ERRCODE_INVALID_DATETIME_FORMAT,
                                         "input value not long enough for date format",
                                         "Give every element of the format, or leave FX off.", s);
                    raise_read_error(src, ERRCODE_INVALID_DATETIME_FORMAT,
                                     "literal does not match format string",
                                     "Text in the input must match the format's text.", s);
                }
                s += len;
            }
            else
            {
                /* Any run of punctuation, or none; a sign for the next element stays. */
                const char *run = s;

                while (s < end && !isalnum(static_cast<unsigned char>(*s)) &&
                       static_cast<unsigned char>(*s) < 0x80)
                    s++;
                if (s > run && (s[-1] == '-' || s[-1] == '+') && i + 1 < m->nnodes &&
                    (m->nodes[i + 1].elem == E_SYYYY || m->nodes[i + 1].elem == E_TZH))
                    s--;
            }
            continue;
        }
        if (!fx)
            skip_blanks(s, end);
        if (s >= end)
        {
            if (fx)
                raise_read_error(src, ERRCODE_INVALID_DATETIME_FORMAT,
                                 "input value not long enough for date format",
                                 "Give every element of the format, or leave FX off.", s);
            break; /* the rest take their defaults */
        }
        const char *at = s;

        if (is_numeric_elem(n.elem) || n.elem == E_FF || n.elem == E_TZH || n.elem == E_TZM)
        {
            bool negative = false;

            if ((n.elem == E_SYYYY || n.elem == E_TZH) && (*s == '-' || *s == '+'))
                negative = *s++ == '-';
            int width = elem_width(n.elem, n);

            if (!fx && (n.elem == E_YY || n.elem == E_RR) && !next_reads_digits(m, i))
                width = 4; /* YY and RR read a four-digit year too */
            int64 value = 0;
            int count = 0;

            if (n.elem == E_MM && !is_digit(*s))
            {
                /* MM reads a month name as well. */
                if (names == nullptr)
                    names = language_names(nls.language);
                int len;
                int month = match_names(s, end, &names->sets[NAME_MONTH], &names->sets[NAME_MON],
                                        &len);

                if (month < 0)
                    raise_read_error(src, ERRCODE_INVALID_DATETIME_FORMAT, "not a valid month",
                                     "Give the month as a number or a name.", at);
                r->month = month + 1;
                s += len;
                r->given |= F_MONTH;
                continue;
            }
            if (n.elem == E_Y_YYY)
            {
                int64 thousands;
                int64 rest = 0;
                int c2 = 0;

                if (!read_digits(s, end, 1, &thousands, &count))
                    raise_read_error(src, ERRCODE_INVALID_DATETIME_FORMAT,
                                     "a non-numeric character was found where a numeric was expected",
                                     "Give the year in digits.", at);
                if (s < end && *s == ',')
                    s++;
                read_digits(s, end, 3, &rest, &c2);
                value = c2 == 0 ? thousands : thousands * 1000 + rest;
                count = 4;
                if (c2 != 3 && c2 != 0)
                {
                    value = thousands * static_cast<int64>(pow(10, c2)) + rest;
                    count = 1 + c2;
                }
            }
            else if (!read_digits(s, end, width, &value, &count))
                raise_read_error(src, ERRCODE_INVALID_DATETIME_FORMAT,
                                 "a non-numeric character was found where a numeric was expected",
                                 "Give this element in digits.", at);
            if (fx && !(n.flags & NF_FM) && count != width && n.elem != E_Y_YYY)
                raise_read_error(src, ERRCODE_INVALID_DATETIME_FORMAT,
                                 "the numeric value does not match the length of the format item",
                                 "With FX, give every digit (leading zeros included), or add FM.",
                                 at);
            if (n.flags & NF_TH)
            {
                /* An ordinal suffix may follow the number. */
                static const char *const SUFFIXES[] = {"ST", "ND", "RD", "TH"};
                bool found = false;

                for (const char *suffix : SUFFIXES)
                    if (!found && prefix_iequal(s, end, suffix))
                    {
                        s += 2;
                        found = true;
                    }
                if (!found && fx)
                    raise_read_error(src, ERRCODE_INVALID_DATETIME_FORMAT,
                                     "literal does not match format string",
                                     "Give the ordinal suffix (st, nd, rd, th).", s);
            }
            int v = static_cast<int>(value);

            switch (n.elem)
            {
                case E_RR: case E_RRRR: case E_YYYY: case E_SYYYY: case E_YYY: case E_YY:
                case E_Y: case E_Y_YYY:
                    r->year = v;
                    r->year_elem = n.elem;
                    r->year_digits = count;
                    r->negative_year = negative;
                    break;
                case E_MM:
                    if (v < 1 || v > 12)
                        raise_read_error(src, ERRCODE_DATETIME_FIELD_OVERFLOW, "not a valid month",
                                         "The month is 1 to 12.", at);
                    r->month = v;
                    break;
                case E_DD:
                    if (v < 1 || v > 31)
                        raise_read_error(src, ERRCODE_DATETIME_FIELD_OVERFLOW,
                                         "day of month must be between 1 and last day of month",
                                         "The day is 1 to the last day of its month.", at);
                    r->day = v;
                    break;
                case E_DDD:
                    if (v < 1 || v > 366)
                        raise_read_error(src, ERRCODE_DATETIME_FIELD_OVERFLOW,
                                         "day of year must be between 1 and 365 (366 for leap year)",
                                         "The day of the year is 1 to 365, or 366 in a leap year.",
                                         at);
                    r->ddd = v;
                    break;
                case E_D:
                    if (v < 1 || v > 7)
                        raise_read_error(src, ERRCODE_DATETIME_FIELD_OVERFLOW,
                                         "not a valid day of the week",
                                         "The day of the week is 1 (Sunday) to 7.", at);
                    r->dow = v - 1;
                    break;
                case E_J:
                    if (v < 1 || v > 5373484)
                        raise_read_error(src, ERRCODE_DATETIME_FIELD_OVERFLOW,
                                         "julian date must be between 1 and 5373484",
                                         "Give a Julian day from 1 to 5373484.", at);
                    r->julian = v;
                    break;
                case E_HH12:
                    if (v < 1 || v > 12)
                        raise_read_error(src, ERRCODE_DATETIME_FIELD_OVERFLOW,
                                         "hour must be between 1 and 12",
                                         "Use HH24 for hours 0 to 23.", at);
                    r->hour = v;
                    break;
                case E_HH24:
                    if (v > 23)
                        raise_read_error(src, ERRCODE_DATETIME_FIELD_OVERFLOW,
                                         "hour must be between 0 and 23",
                                         "The hour of the day is 0 to 23.", at);
                    r->hour = v;
                    break;
                case E_MI:
                    if (v > 59)
                        raise_read_error(src, ERRCODE_DATETIME_FIELD_OVERFLOW,
                                         "minutes must be between 0 and 59",
                                         "The minute is 0 to 59.", at);
                    r->minute = v;
                    break;
                case E_SS:
                    if (v > 59)
                        raise_read_error(src, ERRCODE_DATETIME_FIELD_OVERFLOW,
                                         "seconds must be between 0 and 59",
                                         "The second is 0 to 59.", at);
                    r->second = v;
                    break;
                case E_SSSSS:
                    if (v > 86399)
                        raise_read_error(src, ERRCODE_DATETIME_FIELD_OVERFLOW,
                                         "seconds in day must be between 0 and 86399",
                                         "Seconds past midnight are 0 to 86399.", at);
                    r->sssss = v;
                    break;
                case E_FF:
                {
                    int64 nanos = value;

                    for (int d = count; d < 9; d++)
                        nanos *= 10;
                    r->nanos = nanos;
                    break;
                }
                case E_TZH:
                    if (v > 15)
                        raise_read_error(src, ERRCODE_INVALID_TIME_ZONE_DISPLACEMENT_VALUE,
                                         "time zone hour must be between -15 and 15",
                                         "Give the zone's hours from UTC.", at);
                    r->tzh = v;
                    r->tzh_negative = negative;
                    break;
                case E_TZM:
                    if (v > 59)
                        raise_read_error(src, ERRCODE_INVALID_TIME_ZONE_DISPLACEMENT_VALUE,
                                         "time zone minute must be between 0 and 59",
                                         "Give the zone's minutes from UTC.", at);
                    r->tzm = v;
                    break;
                default:
                    break;
            }
            r->given |= elem_field(n.elem);
            continue;
        }
        switch (n.elem)
        {
            case E_MON:
            case E_MONTH:
            case E_DAY:
            case E_DY:
            {
                if (names == nullptr)
                    names = language_names(nls.language);
                bool month = n.elem == E_MON || n.elem == E_MONTH;
                const NameSet *full = &names->sets[month ? NAME_MONTH : NAME_DAY];
                const NameSet *abbr = &names->sets[month ? NAME_MON : NAME_DY];
                int len;
                int index;

                if (fx)
                    index = match_names(s, end, (n.elem == E_MONTH || n.elem == E_DAY) ? full : abbr,
                                        nullptr, &len);
                else
                    index = match_names(s, end, full, abbr, &len);
                if (index < 0)
                    raise_read_error(src, ERRCODE_INVALID_DATETIME_FORMAT,
                                     month ? "not a valid month" : "not a valid day of the week",
                                     month ? "Give the month's name or abbreviation in the date language."
                                           : "Give the day's name or abbreviation in the date language.",
                                     at);
                s += len;
                if (month)
                    r->month = index + 1;
                else
                    r->dow = index;
                break;
            }
            case E_RM:
            {
                int best = -1, best_len = 0;

                for (int k = 0; k < 12; k++)
                {
                    int len = match_name(s, end, ROMAN_MONTHS[k], "");

                    if (len > best_len)
                    {
                        best = k;
                        best_len = len;
                    }
                }
                if (best < 0)
                    raise_read_error(src, ERRCODE_INVALID_DATETIME_FORMAT, "not a valid month",
                                     "Give the month in Roman numerals (I to XII).", at);
                s += best_len;
                r->month = best + 1;
                break;
            }
            case E_AM:
            case E_AD:
            {
                bool am = n.elem == E_AM;
                const char *words[] = {am ? "A.M." : "A.D.", am ? "P.M." : "B.C.", am ? "AM" : "AD",
                                       am ? "PM" : "BC"};
                int found = -1;

                for (int k = 0; k < 4 && found < 0; k++)
                    if ((!fx || ((k < 2) == ((n.flags & NF_DOTS) != 0))) &&
                        prefix_iequal(s, end, words[k]))
                        found = k;
                if (found < 0)
                    raise_read_error(src, ERRCODE_INVALID_DATETIME_FORMAT,
                                     am ? "AM/A.M. or PM/P.M. required"
                                        : "BC/B.C. or AD/A.D. required",
                                     am ? "Give AM or PM as the format does."
                                        : "Give AD or BC as the format does.",
                                     at);
                s += strlen(words[found]);
                if (am)
                    r->pm = found % 2 == 1;
                else
                    r->bc = found % 2 == 1;
                break;
            }
            case E_X:
                if (*s == '.' || *s == nls.decimal)
                    s++;
                else if (fx)
                    raise_read_error(src, ERRCODE_INVALID_DATETIME_FORMAT,
                                     "literal does not match format string",
                                     "Give the radix character before the fraction.", at);
                break;
            case E_TZR:
            case E_TZD:
            {
                const char *name = s;

                while (s < end && (isalnum(static_cast<unsigned char>(*s)) || *s == '/' ||
                                   *s == '_' || *s == '+' || *s == '-' || *s == ':'))
                    s++;
                char *zone = pnstrdup(name, s - name);

                if ((zone[0] == '+' || zone[0] == '-') && n.elem == E_TZR)
                {
                    /* An offset: +hh:mi or -hh:mi (or +hh). */
                    int hh = 0, mi = 0, nh = 0, nm = 0;
                    const char *z = zone + 1;

                    for (; is_digit(*z) && nh < 2; z++, nh++)
                        hh = hh * 10 + (*z - '0');
                    if (*z == ':')
                        for (z++; is_digit(*z) && nm < 2; z++, nm++)
                            mi = mi * 10 + (*z - '0');
                    if (nh == 0 || *z != '\0' || hh > 15 || mi > 59)
                        raise_read_error(src, ERRCODE_INVALID_PARAMETER_VALUE,
                                         "timezone region not found",
                                         "Give a zone name such as Europe/Paris, or +hh:mi.", at);
                    r->zone_offset = (hh * 3600 + mi * 60) * (zone[0] == '-' ? -1 : 1);
                    r->zone_is_offset = true;
                }
                else
                {
                    pg_tz *tz = zone[0] != '\0' ? pg_tzset(zone) : nullptr;

                    if (tz == nullptr && n.elem == E_TZR)
                        raise_read_error(src, ERRCODE_INVALID_PARAMETER_VALUE,
                                         "timezone region not found",
                                         "Give a zone name such as Europe/Paris, or +hh:mi.", at);
                    /* An abbreviation the server has no zone of that name for would
                     * silently leave the session's zone: refused unless TZR or TZH decide. */
                    if (tz == nullptr && !(m->fields & (F_TZR | F_TZH)))
                        raise_read_error(src, ERRCODE_INVALID_PARAMETER_VALUE,
                                         "timezone region not found",
                                         "Give the zone with TZR or TZH:TZM; TZD alone reads only zone names such as EST or UTC.",
                                         at);
                    if (tz == nullptr && s == name)
                        raise_read_error(src, ERRCODE_INVALID_DATETIME_FORMAT,
                                         "literal does not match format string",
                                         "Give the zone's abbreviation.", at);
                    /* An abbreviation counts only where no region is given. */
                    if (n.elem == E_TZR || !(m->fields & (F_TZR | F_TZH)))
                        r->zone = tz;
                }
                pfree(zone);
                break;
            }
            default:
                break;
        }
        r->given |= elem_field(n.elem);
    }
    if (!(m->nnodes > 0 && (m->nodes[m->nnodes - 1].flags & NF_FX)))
        skip_blanks(s, end);
    if (s < end)
        raise_read_error(src, ERRCODE_INVALID_DATETIME_FORMAT,
                         "date format picture ends before converting entire input string",
                         "Remove the input after the date, or extend the format.", s);
}

/* The local time the fields give, with Oracle's defaults for what the input left out. */
Timestamp combine_dt(const DtRead &r, const ReadSource &src)
{
    const Today &now = today();
    int year = now.year;

    if (r.given & F_YEAR)
    {
        switch (r.year_elem)
        {
            case E_RR:
            case E_RRRR:
                year = r.year_digits <= 2 ? rr_year(r.year) : r.year;
                break;
            case E_YY:
                year = r.year_digits <= 2 ? now.year - now.year % 100 + r.year : r.year;
                break;
            case E_YYY:
                year = now.year - now.year % 1000 + r.year;
                break;
            case E_Y:
                year = now.year - now.year % 10 + r.year;
                break;
            default:
                year = r.year;
                break;
        }
        if (year == 0 || year > 9999 || (r.negative_year && year > 4713))
            raise_read_error(src, ERRCODE_DATETIME_FIELD_OVERFLOW,
                             "(full) year must be between -4713 and +9999, and not be 0",
                             "Give a year from 4713 BC to 9999 AD.", nullptr);
        if (r.negative_year)
            year = -year;
        if (r.bc && year < 0)
            raise_read_error(src, ERRCODE_INVALID_DATETIME_FORMAT, "BC/B.C. or AD/A.D. required",
                             "A negative year is already BC: leave out the BC.", nullptr);
        if (r.bc)
            year = -year;
        if (year < 0)
            year = year + 1; /* astronomical: 1 BC is year 0 */
    }
    else if (r.bc)
        year = 1 - year;
    int month = (r.given & F_MONTH) ? r.month : now.month;
    int day = (r.given & F_DAY) ? r.day : 1;

    if (r.given & F_DDD)
    {
        if (r.ddd > (isleap(year) ? 366 : 365))
            raise_read_error(src, ERRCODE_DATETIME_FIELD_OVERFLOW,
                             "day of year must be between 1 and 365 (366 for leap year)",
                             "The day of the year is 1 to 365, or 366 in a leap year.", nullptr);
        j2date(date2j(year, 1, 1) + r.ddd - 1, &year, &month, &day);
    }
    if (r.given & F_J)
    {
        int jy, jm, jd;

        j2date(r.julian, &jy, &jm, &jd);
        if ((r.given & F_YEAR) && jy != year)
            raise_read_error(src, ERRCODE_INVALID_DATETIME_FORMAT, "year conflicts with Julian date",
                             "Leave out the year or make it agree with the Julian day.", nullptr);
        if ((r.given & F_MONTH) && jm != month)
            raise_read_error(src, ERRCODE_INVALID_DATETIME_FORMAT,
                             "month conflicts with Julian date",
                             "Leave out the month or make it agree with the Julian day.", nullptr);
        if ((r.given & F_DAY) && jd != day)
            raise_read_error(src, ERRCODE_INVALID_DATETIME_FORMAT,
                             "day of month conflicts with Julian date",
                             "Leave out the day or make it agree with the Julian day.", nullptr);
        if ((r.given & F_DDD) && (jy != year || jm != month || jd != day))
            raise_read_error(src, ERRCODE_INVALID_DATETIME_FORMAT,
                             "day of year conflicts with Julian date",
                             "Leave out the day of the year or make it agree with the Julian day.",
                             nullptr);
        year = jy;
        month = jm;
        day = jd;
    }
    else if (day > days_in_month(year, month))
        raise_read_error(src, ERRCODE_DATETIME_FIELD_OVERFLOW, "date not valid for month specified",
                         "The day is past the last day of its month.", nullptr);
    int julian = date2j(year, month, day);

    if ((r.given & F_DOW) && j2day(julian) != r.dow)
        raise_read_error(src, ERRCODE_INVALID_DATETIME_FORMAT, "day of week conflicts with Julian date",
                         "Leave out the day of the week or make it agree with the date.", nullptr);
    int hour = r.hour;

    if (r.given & F_HOUR12)
        hour = hour % 12 + (r.pm ? 12 : 0);
    else if ((r.given & F_MERIDIAN) && r.pm)
        hour = 12;
    int minute = r.minute, second = r.second;

    if (r.given & F_SSSSS)
    {
        int h = r.sssss / 3600, mi = r.sssss / 60 % 60, se = r.sssss % 60;

        if ((r.given & (F_HOUR12 | F_HOUR24)) && h != hour)
            raise_read_error(src, ERRCODE_INVALID_DATETIME_FORMAT,
                             "hour conflicts with seconds in day",
                             "Leave out the hour or make it agree with SSSSS.", nullptr);
        if ((r.given & F_MINUTE) && mi != minute)
            raise_read_error(src, ERRCODE_INVALID_DATETIME_FORMAT,
                             "minutes of hour conflicts with seconds in day",
                             "Leave out the minutes or make them agree with SSSSS.", nullptr);
        if ((r.given & F_SECOND) && se != second)
            raise_read_error(src, ERRCODE_INVALID_DATETIME_FORMAT,
                             "seconds of minute conflicts with seconds in day",
                             "Leave out the seconds or make them agree with SSSSS.", nullptr);
        hour = h;
        minute = mi;
        second = se;
    }
    /* Nanoseconds round to the microsecond; a carry moves into the seconds. */
    int64 usec = (r.nanos + 500) / 1000;

    return (static_cast<int64>(julian) - POSTGRES_EPOCH_JDATE) * USECS_PER_DAY +
           ((hour * 60 + minute) * 60 + second) * USECS_PER_SEC + usec;
}

[[noreturn]] void raise_out_of_range(const ReadSource &src)
{
    raise_read_error(src, ERRCODE_DATETIME_FIELD_OVERFLOW, "date out of range",
                     "The value must lie between 4713 BC and 9999 AD.", nullptr);
}

/* Reads a value: local time (or for TIMESTAMP_TZ the instant). */
Timestamp read_dt(const DtModel *m, const Nls &nls, const ReadSource &src)
{
    DtRead r;

    read_dt_fields(m, nls, src, &r);
    Timestamp local = combine_dt(r, src);

    if (!IS_VALID_TIMESTAMP(local))
        raise_out_of_range(src);
    if (static_cast<DateTimeKind>(m->kind) != DateTimeKind::TIMESTAMP_TZ)
        return local;
    int offset; /* seconds east */

    if (r.given & (F_TZH | F_TZM))
        offset = (r.tzh * 3600 + r.tzm * 60) * (r.tzh_negative ? -1 : 1);
    else if (r.zone_is_offset)
        offset = r.zone_offset;
    else
    {
        pg_tz *zone = r.zone != nullptr ? r.zone : session_timezone;
        DtParts parts;
        pg_tm tm = {};

        split_local(local, &parts);
        tm.tm_year = parts.year;
        tm.tm_mon = parts.month;
        tm.tm_mday = parts.day;
        tm.tm_hour = parts.hour;
        tm.tm_min = parts.minute;
        tm.tm_sec = parts.second;
        offset = -DetermineTimeZoneOffset(&tm, zone);
    }
    Timestamp result = local - static_cast<int64>(offset) * USECS_PER_SEC;

    if (!IS_VALID_TIMESTAMP(result))
        raise_out_of_range(src);
    return result;
}

} // namespace

/* ---- Number models ---- */

namespace {

constexpr uint16 NM_FM = 0x0001;
constexpr uint16 NM_B = 0x0002;
constexpr uint16 NM_EEEE = 0x0004;
constexpr uint16 NM_RN = 0x0008;
constexpr uint16 NM_LOWER = 0x0010; /* rn, xxx */
constexpr uint16 NM_X = 0x0020;
constexpr uint16 NM_TM = 0x0040;
constexpr uint16 NM_TME = 0x0080;
constexpr uint16 NM_DOLLAR = 0x0100;
constexpr uint16 NM_ZERO_X = 0x0200; /* 0XXX: hexadecimal with leading zeros */

enum NumSign : uint8
{
    SIGN_DEFAULT, /* leading '-' or blank */
    SIGN_LEAD_S,
    SIGN_TRAIL_S,
    SIGN_MI,
    SIGN_PR
};

enum Currency : uint8
{
    CUR_NONE,
    CUR_L,
    CUR_C,
    CUR_U
};

/*
 * A parsed number model.  The integer part is kept as its tokens in order ('9' or '0' for a
 * digit, ',' or 'G' for a separator); the fraction only needs its length and its last '0'.
 */
struct NumModel
{
    uint32 size;
    uint16 flags;
    uint8 sign;
    uint8 cur_lead;
    uint8 cur_trail;
    uint8 decimal;     /* 0, '.' or 'D' */
    int16 int_slots;   /* digits before the decimal (V digits included) */
    int16 frac_slots;
    int16 zero_from;   /* first integer slot from which leading zeros are written, -1 none */
    int16 frac_zero_to; /* last fraction slot written as '0', -1 none */
    int16 v_digits;
    int16 x_digits;
    int16 ntokens;
    uint32 out_bound;
    char tokens[FLEXIBLE_ARRAY_MEMBER];
};

/* Parses a number model; nullptr with *problem set when the text is none. */
NumModel *parse_num_model(const char *s, int len, ModelProblem *problem)
{
    const char *start = s;
    const char *end = s + len;
    uint16 flags = 0;
    uint8 sign = SIGN_DEFAULT, cur_lead = CUR_NONE, cur_trail = CUR_NONE, decimal = 0;
    int int_slots = 0, frac_slots = 0, zero_from = -1, frac_zero_to = -1, v_digits = 0;
    int x_digits = 0, ntokens = 0;
    bool in_v = false, ended = false, digits_seen = false;
    char *tokens = static_cast<char *>(palloc(len + 1));
    const char *bad = nullptr;

    if (len > MAX_MODEL_BYTES)
        bad = s;
    while (bad == nullptr && s < end)
    {
        char c = static_cast<char>(pg_ascii_toupper(static_cast<unsigned char>(*s)));
        const char *at = s;

        if (ended)
        {
            bad = at; /* nothing may follow MI, PR, a trailing S or a trailing currency */
            break;
        }
        if (prefix_iequal(s, end, "FM"))
        {
            if (flags & NM_FM)
                bad = at;
            flags |= NM_FM;
            s += 2;
            continue;
        }
        if (prefix_iequal(s, end, "TM"))
        {
            s += 2;
            if (s < end && (*s == '9' || *s == 'e' || *s == 'E'))
                flags |= (*s++ == '9') ? NM_TM : NM_TME;
            else
                flags |= NM_TM;
            if (s != end || digits_seen || sign != SIGN_DEFAULT || cur_lead || (flags & (NM_B | NM_DOLLAR)))
                bad = at;
            break;
        }
        if (prefix_iequal(s, end, "RN"))
        {
            if (*s == 'r')
                flags |= NM_LOWER;
            flags |= NM_RN;
            s += 2;
            if (s != end || digits_seen || sign != SIGN_DEFAULT || cur_lead || (flags & (NM_B | NM_DOLLAR)))
                bad = at;
            break;
        }
        if (prefix_iequal(s, end, "EEEE"))
        {
            if (!digits_seen || (flags & NM_EEEE) || ntokens != int_slots || in_v)
                bad = at;
            flags |= NM_EEEE;
            s += 4;
            continue;
        }
        if (prefix_iequal(s, end, "MI") || prefix_iequal(s, end, "PR"))
        {
            if (sign != SIGN_DEFAULT || !digits_seen)
                bad = at;
            sign = c == 'M' ? SIGN_MI : SIGN_PR;
            s += 2;
            ended = true;
            continue;
        }
        s++;
        switch (c)
        {
            case '9':
            case '0':
                if (flags & (NM_EEEE | NM_X))
                    bad = at;
                digits_seen = true;
                if (decimal != 0)
                {
                    if (c == '0')
                        frac_zero_to = static_cast<int16>(frac_slots);
                    frac_slots++;
                }
                else
                {
                    if (c == '0' && zero_from < 0)
                        zero_from = int_slots;
                    tokens[ntokens++] = c;
                    int_slots++;
                    if (in_v)
                        v_digits++;
                }
                if (cur_trail != CUR_NONE || sign == SIGN_TRAIL_S)
                    bad = at;
                break;
            case 'X':
                if (decimal != 0 || (flags & (NM_EEEE | NM_B | NM_DOLLAR)) || cur_lead ||
                    cur_trail || sign != SIGN_DEFAULT || in_v)
                    bad = at;
                if (digits_seen && !(flags & NM_X))
                {
                    /* only zeros may come before the X's */
                    for (int k = 0; k < ntokens; k++)
                        if (tokens[k] != '0')
                            bad = at;
                    flags |= NM_ZERO_X;
                }
                if (*at == 'x')
                    flags |= NM_LOWER;
                flags |= NM_X;
                digits_seen = true;
                x_digits++;
                break;
            case ',':
            case 'G':
                if (!digits_seen || decimal != 0 || (flags & (NM_EEEE | NM_X)))
                    bad = at;
                tokens[ntokens++] = c;
                break;
            case '.':
            case 'D':
                if (decimal != 0 || in_v || (flags & (NM_EEEE | NM_X)))
                    bad = at;
                decimal = static_cast<uint8>(c);
                break;
            case '$':
                if (flags & NM_DOLLAR || cur_lead || cur_trail)
                    bad = at;
                flags |= NM_DOLLAR;
                break;
            case 'B':
                if (flags & NM_B)
                    bad = at;
                flags |= NM_B;
                break;
            case 'S':
                if (sign != SIGN_DEFAULT)
                    bad = at;
                if (digits_seen)
                {
                    sign = SIGN_TRAIL_S;
                    ended = true;
                }
                else
                    sign = SIGN_LEAD_S;
                break;
            case 'L':
            case 'C':
            case 'U':
            {
                uint8 cur = c == 'L' ? CUR_L : c == 'C' ? CUR_C : CUR_U;

                if (cur_lead || cur_trail || (flags & NM_DOLLAR))
                    bad = at;
                if (digits_seen)
                    cur_trail = cur;
                else
                    cur_lead = cur;
                break;
            }
            case 'V':
                if (in_v || decimal != 0 || (flags & (NM_EEEE | NM_X)))
                    bad = at;
                in_v = true;
                break;
            default:
                bad = at;
                break;
        }
    }
    if (bad == nullptr && !digits_seen && !(flags & (NM_TM | NM_TME | NM_RN)))
        bad = start + len;
    if ((flags & NM_X) && (flags & NM_ZERO_X) == 0 && int_slots > 0)
        bad = start;
    if (bad != nullptr)
    {
        *problem = {ERRCODE_INVALID_PARAMETER_VALUE, "invalid number format model",
                    "See the number format elements: 9 0 , . $ B C D EEEE G L MI PR RN S TM U V X.",
                    static_cast<int>(bad - start)};
        pfree(tokens);
        return nullptr;
    }
    if (flags & NM_X)
    {
        x_digits += int_slots; /* leading zeros count as digits */
        int_slots = 0;
        ntokens = 0;
    }
    Size size = offsetof(NumModel, tokens) + ntokens;
    NumModel *m = static_cast<NumModel *>(palloc0(size));

    m->size = static_cast<uint32>(size);
    m->flags = flags;
    m->sign = sign;
    m->cur_lead = cur_lead;
    m->cur_trail = cur_trail;
    m->decimal = decimal;
    m->int_slots = static_cast<int16>(int_slots);
    m->frac_slots = static_cast<int16>(frac_slots);
    m->zero_from = static_cast<int16>(zero_from);
    m->frac_zero_to = static_cast<int16>(frac_zero_to);
    m->v_digits = static_cast<int16>(v_digits);
    m->x_digits = static_cast<int16>(x_digits);
    m->ntokens = static_cast<int16>(ntokens);
    m->out_bound = static_cast<uint32>(ntokens + frac_slots + x_digits + 2 * CURRENCY_BYTES + 96);
    memcpy(m->tokens, tokens, ntokens);
    pfree(tokens);
    return m;
}

/* ---- Decimal digits of a value ---- */

/*
 * A finite value as 0.d1d2...dn x 10^point: digits without leading zeros (n = 0 for zero).
 * Digits past n are zeros.  The buffer has room for a carry.
 */
struct Dec
{
    bool negative;
    char *d;
    int n;
    int point;
};

inline char dec_digit(const Dec &x, int k)
{
    return k >= 0 && k < x.n ? x.d[k] : '0';
}

/* Reads [-]digits[.digits][e[+-]digits] into x (its digits copied into buf, size >= len+2). */
void dec_from_text(const char *s, Dec *x, char *buf)
{
    x->negative = false;
    if (*s == '-' || *s == '+')
        x->negative = *s++ == '-';
    char *d = buf + 1; /* buf[0] is room for a carry */
    int n = 0, point = 0;
    bool seen_point = false, leading = true;

    for (; *s && *s != 'e' && *s != 'E'; s++)
    {
        if (*s == '.')
        {
            seen_point = true;
            continue;
        }
        if (leading && *s == '0')
        {
            if (seen_point)
                point--;
            continue;
        }
        leading = false;
        d[n++] = *s;
        if (!seen_point)
            point++;
    }
    if (*s == 'e' || *s == 'E')
        point += atoi(s + 1);
    while (n > 0 && d[n - 1] == '0')
        n--;
    x->d = d;
    x->n = n;
    x->point = n == 0 ? 0 : point;
}

/* Rounds half away from zero to frac fractional digits. */
void dec_round(Dec *x, int frac)
{
    int keep = x->point + frac;

    if (x->n == 0 || keep >= x->n)
        return;
    if (keep < 0)
    {
        x->n = 0;
        x->point = 0;
        return;
    }
    bool up = x->d[keep] >= '5';

    x->n = keep;
    if (up)
    {
        int k = keep - 1;

        while (k >= 0 && x->d[k] == '9')
            x->d[k--] = '0';
        if (k >= 0)
            x->d[k]++;
        else
        {
            /* all nines: one more leading digit */
            x->d--;
            x->d[0] = '1';
            x->n = 1;
            x->point++;
            return;
        }
    }
    while (x->n > 0 && x->d[x->n - 1] == '0')
        x->n--;
    if (x->n == 0)
        x->point = 0;
}

/* ---- Writing numbers ---- */

const char *currency_text(const Nls &nls, uint8 cur)
{
    return cur == CUR_L ? nls.currency : cur == CUR_C ? nls.iso_currency : nls.dual_currency;
}

char *put_hashes(char *out, int count)
{
    memset(out, '#', count);
    return out + count;
}

/* Width of the model's output without FM, for the '#' of an overflow. */
int num_width(const NumModel *m, const Nls &nls)
{
    int w = m->ntokens + (m->decimal ? 1 : 0) + m->frac_slots + ((m->flags & NM_EEEE) ? 4 : 0);

    w += (m->sign == SIGN_DEFAULT || m->sign == SIGN_LEAD_S || m->sign == SIGN_MI ||
          m->sign == SIGN_TRAIL_S) ? 1 : 2;
    w += (m->flags & NM_DOLLAR) ? 1 : 0;
    if (m->cur_lead)
        w += m->cur_lead == CUR_C ? 3 : 10;
    if (m->cur_trail)
        w += pg_mbstrlen(currency_text(nls, m->cur_trail));
    return w;
}

constexpr const char *ROMAN_UNITS[4][10] = {
    {"", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"},
    {"", "X", "XX", "XXX", "XL", "L", "LX", "LXX", "LXXX", "XC"},
    {"", "C", "CC", "CCC", "CD", "D", "DC", "DCC", "DCCC", "CM"},
    {"", "M", "MM", "MMM", "", "", "", "", "", ""}};

char *write_roman(const NumModel *m, Dec x, char *out)
{
    dec_round(&x, 0);
    int value = 0;

    if (!x.negative && x.n > 0 && x.point <= 4)
        for (int k = 0; k < x.point; k++)
            value = value * 10 + (dec_digit(x, k) - '0');
    if (value < 1 || value > 3999)
        return put_hashes(out, 15);
    char buf[32];
    char *b = buf;

    for (int p = 3, div = 1000; p >= 0; p--, div /= 10)
        b = stpcpy(b, ROMAN_UNITS[p][value / div % 10]);
    int len = static_cast<int>(b - buf);

    if (!(m->flags & NM_FM))
        for (int i = len; i < 15; i++)
            *out++ = ' ';
    for (int i = 0; i < len; i++)
        *out++ = (m->flags & NM_LOWER) ? static_cast<char>(pg_ascii_tolower(buf[i])) : buf[i];
    return out;
}

char *write_hex(const NumModel *m, Dec x, char *out)
{
    dec_round(&x, 0);
    if (x.negative && x.n > 0)
        return put_hashes(out, m->x_digits + 1);
    /* Decimal digits to hexadecimal by repeated division; the width bounds the work. */
    int ndec = x.n == 0 ? 0 : x.point;

    if (ndec > m->x_digits * 2 + 2)
        return put_hashes(out, m->x_digits + 1);
    char *dec = static_cast<char *>(palloc(ndec + 1));
    char *hex = static_cast<char *>(palloc(m->x_digits + 2));
    int nhex = 0;

    for (int k = 0; k < ndec; k++)
        dec[k] = static_cast<char>(dec_digit(x, k) - '0');
    int first = 0;

    while (first < ndec)
    {
        int rem = 0;

        for (int k = first; k < ndec; k++)
        {
            int cur = rem * 10 + dec[k];

            dec[k] = static_cast<char>(cur / 16);
            rem = cur % 16;
        }
        if (nhex > m->x_digits)
            break;
        hex[nhex++] = "0123456789ABCDEF"[rem];
        while (first < ndec && dec[first] == 0)
            first++;
    }
    if (nhex == 0)
        hex[nhex++] = '0';
    if (nhex > m->x_digits)
        return put_hashes(out, m->x_digits + 1);
    bool fm = (m->flags & NM_FM) != 0;

    if (!fm)
        *out++ = ' ';
    for (int i = nhex; i < m->x_digits; i++)
        if (m->flags & NM_ZERO_X)
            *out++ = '0';
        else if (!fm)
            *out++ = ' ';
    while (nhex > 0)
    {
        char h = hex[--nhex];

        *out++ = (m->flags & NM_LOWER) ? static_cast<char>(pg_ascii_tolower(h)) : h;
    }
    pfree(dec);
    pfree(hex);
    return out;
}

char *put_exponent(char *out, int exp)
{
    *out++ = 'E';
    *out++ = exp < 0 ? '-' : '+';
    return put_int(out, exp < 0 ? -exp : exp, 2, false);
}

/* TM and TME: the fewest characters; TM turns to scientific notation beyond 64. */
char *write_tm(const NumModel *m, const Dec &x, const Nls &nls, char *out)
{
    char *start = out;

    if (!(m->flags & NM_TME))
    {
        if (x.negative && x.n > 0)
            *out++ = '-';
        if (x.n == 0)
            *out++ = '0';
        else if (x.point <= 0)
        {
            *out++ = nls.decimal;
            for (int k = x.point; k < 0; k++)
                *out++ = '0';
            memcpy(out, x.d, x.n);
            out += x.n;
        }
        else
        {
            for (int k = 0; k < x.point; k++)
                *out++ = dec_digit(x, k);
            if (x.n > x.point)
            {
                *out++ = nls.decimal;
                memcpy(out, x.d + x.point, x.n - x.point);
                out += x.n - x.point;
            }
        }
        if (out - start <= 64)
            return out;
        out = start;
    }
    if (x.negative && x.n > 0)
        *out++ = '-';
    *out++ = x.n == 0 ? '0' : x.d[0];
    if (x.n > 1)
    {
        *out++ = nls.decimal;
        memcpy(out, x.d + 1, x.n - 1);
        out += x.n - 1;
    }
    return put_exponent(out, x.n == 0 ? 0 : x.point - 1);
}

/* Writes a finite value; out has room for the model's bound plus the value's digits. */
char *write_num(const NumModel *m, Dec x, const Nls &nls, char *out)
{
    if (m->flags & (NM_TM | NM_TME))
        return write_tm(m, x, nls, out);
    if (m->flags & NM_RN)
        return write_roman(m, x, out);
    if (m->flags & NM_X)
        return write_hex(m, x, out);
    bool fm = (m->flags & NM_FM) != 0;
    int exponent = 0;

    if (x.n > 0)
        x.point += m->v_digits;
    if (m->flags & NM_EEEE)
    {
        if (x.n > 0)
        {
            exponent = x.point - 1;
            x.point = 1;
            dec_round(&x, m->frac_slots);
            if (x.point == 2)
            {
                exponent++;
                x.point = 1;
            }
        }
    }
    else
        dec_round(&x, m->frac_slots);
    bool zero = x.n == 0;
    bool negative = x.negative && !zero;
    int int_len = zero ? 0 : Max(x.point, 0);
    int digit_slots = m->int_slots;

    if (int_len > digit_slots)
        return put_hashes(out, num_width(m, nls));
    /* The integer part, right-aligned in its slots. */
    char area[MAX_MODEL_BYTES + 1];
    int first = m->ntokens;
    int slot = 0;
    bool started = false;
    char group = nls.group;

    for (int t = 0; t < m->ntokens; t++)
    {
        char tk = m->tokens[t];
        char ch = ' ';

        if (tk == '9' || tk == '0')
        {
            int p = digit_slots - 1 - slot;

            if (p < int_len)
                ch = dec_digit(x, x.point - 1 - p);
            else if (m->zero_from >= 0 && slot >= m->zero_from)
                ch = '0';
            else if (p == 0 && int_len == 0 && m->frac_slots == 0)
                ch = '0';
            if ((m->flags & NM_B) && int_len == 0)
                ch = ' ';
            slot++;
        }
        else if (started)
            ch = tk == ',' ? ',' : group;
        if (ch != ' ' && !started)
        {
            started = true;
            first = t;
        }
        area[t] = ch;
    }
    /* Sign and currency float just before the first character written. */
    char prefix[CURRENCY_BYTES + 4];
    int plen = 0, pchars = 0, reserved = 0;

    if (m->sign == SIGN_DEFAULT || m->sign == SIGN_LEAD_S || m->sign == SIGN_PR)
    {
        reserved++;
        char sc = m->sign == SIGN_LEAD_S ? (negative ? '-' : '+')
                  : negative             ? (m->sign == SIGN_PR ? '<' : '-')
                                         : 0;

        if (sc != 0)
        {
            prefix[plen++] = sc;
            pchars++;
        }
    }
    if (m->flags & NM_DOLLAR)
    {
        reserved++;
        prefix[plen++] = '$';
        pchars++;
    }
    if (m->cur_lead)
    {
        const char *cur = currency_text(nls, m->cur_lead);
        int len = static_cast<int>(strlen(cur));

        reserved += m->cur_lead == CUR_C ? 3 : 10;
        memcpy(prefix + plen, cur, len);
        plen += len;
        pchars += pg_mbstrlen(cur);
    }
    if (!fm)
        for (int i = reserved + first - pchars; i > 0; i--)
            *out++ = ' ';
    memcpy(out, prefix, plen);
    out += plen;
    int frac_base = (m->flags & NM_EEEE) ? 1 : x.point;
    int last = m->frac_slots - 1;

    if (fm)
        while (last > m->frac_zero_to && dec_digit(x, frac_base + last) == '0')
            last--;
    if (m->flags & NM_EEEE)
    {
        /* one digit before the point, whatever the slots */
        *out++ = zero ? '0' : x.d[0];
    }
    else if (first == m->ntokens && fm && last < 0)
        *out++ = '0'; /* FM leaves no digit at all: a zero is written, not a bare point */
    else
        for (int t = first; t < m->ntokens; t++)
            *out++ = area[t];
    if (m->decimal)
        *out++ = m->decimal == 'D' ? nls.decimal : '.';
    for (int j = 0; j <= last; j++)
        *out++ = zero ? '0' : dec_digit(x, frac_base + j);
    if (m->flags & NM_EEEE)
        out = put_exponent(out, exponent);
    if (m->cur_trail)
        out = stpcpy(out, currency_text(nls, m->cur_trail));
    switch (m->sign)
    {
        case SIGN_TRAIL_S:
            *out++ = negative ? '-' : '+';
            break;
        case SIGN_MI:
            if (negative)
                *out++ = '-';
            else if (!fm)
                *out++ = ' ';
            break;
        case SIGN_PR:
            if (negative)
                *out++ = '>';
            else if (!fm)
                *out++ = ' ';
            break;
        default:
            break;
    }
    return out;
}

/* ---- Reading numbers ---- */

[[noreturn]] void raise_invalid_number(const ReadSource &src, const char *at)
{
    raise_read_error(src, ERRCODE_INVALID_TEXT_REPRESENTATION, "invalid number",
                     "The text must have the digits, signs and symbols the format allows.", at);
}

bool take_text(const char *&s, const char *end, const char *text)
{
    int len = static_cast<int>(strlen(text));

    if (len > 0 && match_text(s, end, text, len))
    {
        s += len;
        return true;
    }
    return false;
}

/* Reads a number with a model into the text numeric_in takes. */
Datum read_num(const NumModel *m, const Nls &nls, const ReadSource &src)
{
    const char *s = src.input;
    const char *end = src.input + src.input_len;
    StringInfoData buf;
    bool negative = false;

    initStringInfo(&buf);
    skip_blanks(s, end);
    while (end > s && isspace(static_cast<unsigned char>(end[-1])))
        end--;
    if (m->flags & NM_RN)
    {
        static const struct
        {
            const char *text;
            int value;
        } ROMAN[] = {{"CM", 900}, {"M", 1000}, {"CD", 400}, {"D", 500}, {"XC", 90}, {"C", 100},
                     {"XL", 40},  {"L", 50},   {"IX", 9},   {"X", 10},  {"IV", 4},  {"V", 5},
                     {"I", 1}};
        int value = 0;

        while (s < end)
        {
            bool found = false;

            for (const auto &r : ROMAN)
                if (!found && take_text(s, end, r.text))
                {
                    value += r.value;
                    found = true;
                }
            if (!found || value > 3999)
                raise_invalid_number(src, s);
        }
        if (value == 0)
            raise_invalid_number(src, s);
        return DirectFunctionCall1(int4_numeric, Int32GetDatum(value));
    }
    if (m->flags & NM_X)
    {
        /* Hexadecimal: value = value * 16 + digit, in numeric. */
        int n = 0;
        Datum value = DirectFunctionCall1(int4_numeric, Int32GetDatum(0));
        Datum sixteen = DirectFunctionCall1(int4_numeric, Int32GetDatum(16));
        int64 small = 0;
        bool big = false;

        for (; s < end; s++, n++)
        {
            int digit = isdigit(static_cast<unsigned char>(*s)) ? *s - '0'
                        : (pg_ascii_toupper(static_cast<unsigned char>(*s)) >= 'A' &&
                           pg_ascii_toupper(static_cast<unsigned char>(*s)) <= 'F')
                            ? pg_ascii_toupper(static_cast<unsigned char>(*s)) - 'A' + 10
                            : -1;

            if (digit < 0 || n >= m->x_digits)
                raise_invalid_number(src, s);
            if (!big && small < (INT64CONST(1) << 58))
                small = small * 16 + digit;
            else
            {
                if (!big)
                    value = DirectFunctionCall1(int8_numeric, Int64GetDatum(small));
                big = true;
                value = DirectFunctionCall2(numeric_mul, value, sixteen);
                value = DirectFunctionCall2(numeric_add, value,
                                            DirectFunctionCall1(int4_numeric, Int32GetDatum(digit)));
            }
        }
        if (n == 0)
            raise_invalid_number(src, s);
        return big ? value : DirectFunctionCall1(int8_numeric, Int64GetDatum(small));
    }
    bool tm = (m->flags & (NM_TM | NM_TME)) != 0;

    /* Leading sign and currency, in any order. */
    for (int pass = 0; pass < 3; pass++)
    {
        if ((m->sign == SIGN_DEFAULT || m->sign == SIGN_LEAD_S || tm) && s < end &&
            (*s == '-' || *s == '+'))
        {
            negative = *s++ == '-';
            skip_blanks(s, end);
        }
        else if (m->sign == SIGN_PR && s < end && *s == '<')
        {
            if (end[-1] != '>')
                raise_invalid_number(src, s);
            negative = true;
            s++;
            end--;
        }
        else if ((m->flags & NM_DOLLAR) && s < end && *s == '$')
            s++;
        else if (m->cur_lead && take_text(s, end, currency_text(nls, m->cur_lead)))
            skip_blanks(s, end);
    }
    /* Trailing sign and currency. */
    if (m->sign == SIGN_MI && end > s && end[-1] == '-')
    {
        negative = true;
        end--;
    }
    else if (m->sign == SIGN_TRAIL_S && end > s && (end[-1] == '-' || end[-1] == '+'))
    {
        negative = end[-1] == '-';
        end--;
    }
    if (m->cur_trail)
    {
        const char *cur = currency_text(nls, m->cur_trail);
        int len = static_cast<int>(strlen(cur));

        if (end - s >= len && match_text(end - len, end, cur, len))
            end -= len;
    }
    if (negative)
        appendStringInfoChar(&buf, '-');
    int int_digits = 0, frac_digits = 0;
    bool any = false;
    char point = tm || m->decimal == 'D' ? nls.decimal : '.';

    /* Group separators only where the model has them: ',' for ',', the NLS one for G. */
    bool comma = memchr(m->tokens, ',', m->ntokens) != nullptr;
    bool group = memchr(m->tokens, 'G', m->ntokens) != nullptr;

    for (; s < end && (is_digit(*s) || (((comma && *s == ',') || (group && *s == nls.group)) &&
                                          *s != point));
         s++)
    {
        if (!is_digit(*s))
        {
            if (tm || !any)
                raise_invalid_number(src, s);
            continue;
        }
        appendStringInfoChar(&buf, *s);
        int_digits++;
        any = true;
    }
    if (s < end && (*s == point || (tm && *s == '.')))
    {
        if (!tm && m->decimal == 0)
            raise_invalid_number(src, s);
        s++;
        appendStringInfoChar(&buf, '.');
        for (; s < end && is_digit(*s); s++)
        {
            appendStringInfoChar(&buf, *s);
            frac_digits++;
            any = true;
        }
    }
    if (!any)
        raise_invalid_number(src, s);
    if (s < end && (*s == 'E' || *s == 'e') && ((m->flags & NM_EEEE) || tm))
    {
        appendStringInfoChar(&buf, 'e');
        s++;
        if (s < end && (*s == '+' || *s == '-'))
            appendStringInfoChar(&buf, *s++);
        int n = 0;

        for (; s < end && is_digit(*s) && n < 4; s++, n++)
            appendStringInfoChar(&buf, *s);
        if (n == 0)
            raise_invalid_number(src, s);
    }
    if (s != end)
        raise_invalid_number(src, s);
    if (!tm && (int_digits > m->int_slots + (m->int_slots == 0 ? 1 : 0) || frac_digits > m->frac_slots))
    {
        /* more digits than the format has places for */
        if (int_digits > m->int_slots && !(m->flags & NM_EEEE))
            raise_invalid_number(src, src.input);
        if (frac_digits > m->frac_slots)
            raise_invalid_number(src, src.input);
    }
    if (m->v_digits > 0)
        appendStringInfo(&buf, "e-%d", m->v_digits);
    return DirectFunctionCall3(numeric_in, CStringGetDatum(buf.data), ObjectIdGetDatum(InvalidOid),
                               Int32GetDatum(-1));
}

} // namespace

/* ---- Models per call site and per setting ---- */

namespace {

/* Bumped by every NLS setting's assign hook, so that an nlsparam applied to them is redone. */
uint32 nls_version = 1;

/* The models of the format settings, owned by the settings machinery (their "extra"). */
const DtModel *setting_models[3];

/* What a call site keeps in fn_extra: its last model and its last nlsparam applied. */
struct CallCache
{
    int fmt_len;
    char *fmt;
    void *model;
    int nls_len;
    char *nls_text;
    uint32 nls_version;
    Nls nls;
};

CallCache *call_cache(FunctionCallInfo fcinfo)
{
    if (fcinfo->flinfo->fn_extra == nullptr)
        fcinfo->flinfo->fn_extra =
            MemoryContextAllocZero(fcinfo->flinfo->fn_mcxt, sizeof(CallCache));
    return static_cast<CallCache *>(fcinfo->flinfo->fn_extra);
}

/* The call's model for fmt, parsed once for as long as the call site sees the same text. */
void *cached_model(FunctionCallInfo fcinfo, text *fmt, bool number, DateTimeKind kind)
{
    CallCache *c = call_cache(fcinfo);
    const char *s = VARDATA_ANY(fmt);
    int len = VARSIZE_ANY_EXHDR(fmt);

    if (c->model != nullptr && c->fmt_len == len && memcmp(c->fmt, s, len) == 0)
        return c->model;
    MemoryContext old = MemoryContextSwitchTo(fcinfo->flinfo->fn_mcxt);
    ModelProblem problem;
    void *model = number ? static_cast<void *>(parse_num_model(s, len, &problem))
                         : static_cast<void *>(parse_dt_model(s, len, kind, &problem));

    MemoryContextSwitchTo(old);
    if (model == nullptr)
    {
        if (number)
            ereport(ERROR,
                    (errcode(problem.sqlstate), errmsg("%s", problem.message),
                     errdetail("Format \"%s\", at character %d.", detail_text(s, len),
                               model_position(s, len, problem.offset)),
                     errhint("%s", problem.hint)));
        raise_model_problem(problem, s, len);
    }
    if (c->model != nullptr)
    {
        pfree(c->model);
        pfree(c->fmt);
    }
    c->fmt = static_cast<char *>(MemoryContextAlloc(fcinfo->flinfo->fn_mcxt, len + 1));
    memcpy(c->fmt, s, len);
    c->fmt_len = len;
    c->model = model;
    return model;
}

/* The session's NLS parameters, or those with the call's nlsparam (argument argno) applied. */
const Nls &call_nls(FunctionCallInfo fcinfo, int argno)
{
    if (PG_NARGS() <= argno || PG_ARGISNULL(argno))
        return session_nls;
    CallCache *c = call_cache(fcinfo);
    text *param = PG_GETARG_TEXT_PP(argno);
    const char *s = VARDATA_ANY(param);
    int len = VARSIZE_ANY_EXHDR(param);

    if (c->nls_text != nullptr && c->nls_len == len && c->nls_version == nls_version &&
        memcmp(c->nls_text, s, len) == 0)
        return c->nls;
    Nls nls = session_nls;

    apply_nlsparam(&nls, param);
    if (c->nls_text != nullptr)
        pfree(c->nls_text);
    c->nls_text = static_cast<char *>(MemoryContextAlloc(fcinfo->flinfo->fn_mcxt, len + 1));
    memcpy(c->nls_text, s, len);
    c->nls_len = len;
    c->nls_version = nls_version;
    c->nls = nls;
    return c->nls;
}

text *write_dt_text(const DtModel *m, Timestamp value, DateTimeKind kind, const Nls &nls)
{
    DtParts parts = {};

    if (kind == DateTimeKind::TIMESTAMP_TZ)
    {
        pg_tm tm;
        fsec_t fsec;
        int tz;
        const char *abbrev = nullptr;

        if (timestamp2tm(value, &tz, &tm, &fsec, &abbrev, nullptr) != 0)
            ereport(ERROR,
                    (errcode(ERRCODE_DATETIME_VALUE_OUT_OF_RANGE), errmsg("timestamp out of range")));
        split_local(value - static_cast<int64>(tz) * USECS_PER_SEC, &parts);
        parts.gmtoff = -tz;
        parts.abbrev = abbrev;
        parts.zone = pg_get_timezone_name(session_timezone);
    }
    else
        split_local(value, &parts);
    text *result = static_cast<text *>(palloc(VARHDRSZ + m->out_bound));
    char *end = write_dt(m, parts, nls, VARDATA(result));

    Assert(end - VARDATA(result) <= static_cast<long>(m->out_bound));
    SET_VARSIZE(result, end - reinterpret_cast<char *>(result));
    return result;
}

ReadSource read_source(text *input, const char *fmt, int fmt_len)
{
    return {VARDATA_ANY(input), static_cast<int>(VARSIZE_ANY_EXHDR(input)), fmt, fmt_len};
}

/* ---- Settings ---- */

bool check_format_setting(char **newval, void **extra, DateTimeKind kind)
{
    *extra = nullptr;
    if (*newval == nullptr || (*newval)[0] == '\0')
        return true;
    ModelProblem problem;
    int len = static_cast<int>(strlen(*newval));
    DtModel *m = parse_dt_model(*newval, len, kind, &problem);

    /* The settings also read text, so a model that cannot be read is refused too. */
    if (m != nullptr && m->has_read_problem)
    {
        problem = m->read_problem;
        pfree(m);
        m = nullptr;
    }
    if (m == nullptr)
    {
        GUC_check_errcode(problem.sqlstate);
        GUC_check_errmsg("%s", problem.message);
        GUC_check_errdetail("Format \"%s\", at character %d.", detail_text(*newval, len),
                            model_position(*newval, len, problem.offset));
        GUC_check_errhint("%s", problem.hint);
        return false;
    }
    void *copy = zarvik_guc_malloc(m->size);

    if (copy == nullptr)
        return false;
    memcpy(copy, m, m->size);
    pfree(m);
    *extra = copy;
    return true;
}

/* A check hook's verdict on a value: refused, with why, when problem is set. */
bool check_value_problem(const char *problem)
{
    if (problem == nullptr)
        return true;
    GUC_check_errcode(ERRCODE_INVALID_PARAMETER_VALUE);
    GUC_check_errdetail("%s", problem);
    return false;
}

void *guc_copy(const void *value, size_t size)
{
    void *copy = zarvik_guc_malloc(size);

    if (copy != nullptr)
        memcpy(copy, value, size);
    return copy;
}

} // namespace

text *datetime_to_char(FunctionCallInfo fcinfo, Timestamp value, DateTimeKind kind)
{
    text *fmt = PG_GETARG_TEXT_PP(1);

    /* Oracle's empty text is NULL, and so is the text of an infinite value here. */
    if (VARSIZE_ANY_EXHDR(fmt) == 0 || TIMESTAMP_NOT_FINITE(value))
        return nullptr;
    const DtModel *m = static_cast<const DtModel *>(cached_model(fcinfo, fmt, false, kind));

    return write_dt_text(m, value, kind, call_nls(fcinfo, 2));
}

text *datetime_to_char_setting(Timestamp value, DateTimeKind kind)
{
    const DtModel *m = setting_models[static_cast<int>(kind)];

    if (m == nullptr || TIMESTAMP_NOT_FINITE(value))
        return nullptr;
    return write_dt_text(m, value, kind, session_nls);
}

bool datetime_from_char(FunctionCallInfo fcinfo, DateTimeKind kind, Timestamp *result)
{
    text *input = PG_GETARG_TEXT_PP(0);
    text *fmt = PG_GETARG_TEXT_PP(1);

    if (VARSIZE_ANY_EXHDR(input) == 0 || VARSIZE_ANY_EXHDR(fmt) == 0)
        return false;
    const DtModel *m = static_cast<const DtModel *>(cached_model(fcinfo, fmt, false, kind));
    const Nls &nls = call_nls(fcinfo, 2);

    *result = read_dt(m, nls, read_source(input, VARDATA_ANY(fmt), VARSIZE_ANY_EXHDR(fmt)));
    return true;
}

bool datetime_from_setting(const char *str, int len, DateTimeKind kind, Timestamp *result)
{
    const DtModel *m = setting_models[static_cast<int>(kind)];
    const char *fmt = kind == DateTimeKind::DATE        ? zarvik_nls_date_format
                      : kind == DateTimeKind::TIMESTAMP ? zarvik_nls_timestamp_format
                                                        : zarvik_nls_timestamp_tz_format;

    if (m == nullptr)
        return false;
    *result = read_dt(m, session_nls, {str, len, fmt, static_cast<int>(strlen(fmt))});
    return true;
}

text *number_to_char(FunctionCallInfo fcinfo, Datum value, Oid type)
{
    text *fmt = PG_GETARG_TEXT_PP(1);

    if (VARSIZE_ANY_EXHDR(fmt) == 0)
        return nullptr;
    const NumModel *m = static_cast<const NumModel *>(cached_model(fcinfo, fmt, true,
                                                                   DateTimeKind::DATE));
    const Nls &nls = call_nls(fcinfo, 2);
    char small[64];
    const char *digits = small;
    bool finite = true;

    switch (type)
    {
        case INT4OID:
            snprintf(small, sizeof(small), "%d", DatumGetInt32(value));
            break;
        case INT8OID:
            snprintf(small, sizeof(small), "%lld", static_cast<long long>(DatumGetInt64(value)));
            break;
        case FLOAT4OID:
        {
            float4 f = DatumGetFloat4(value);

            finite = !std::isnan(f) && !std::isinf(f);
            if (finite)
                float_to_shortest_decimal_buf(f, small);
            else
                snprintf(small, sizeof(small), "%s", std::isnan(f) ? "NaN" : f > 0 ? "Infinity" : "-Infinity");
            break;
        }
        case FLOAT8OID:
        {
            float8 f = DatumGetFloat8(value);

            finite = !std::isnan(f) && !std::isinf(f);
            if (finite)
                double_to_shortest_decimal_buf(f, small);
            else
                snprintf(small, sizeof(small), "%s", std::isnan(f) ? "NaN" : f > 0 ? "Infinity" : "-Infinity");
            break;
        }
        default:
            digits = DatumGetCString(DirectFunctionCall1(numeric_out, value));
            /* NaN, Infinity and -Infinity are the texts that start with no digit */
            finite = isdigit(static_cast<unsigned char>(digits[digits[0] == '-' ? 1 : 0]));
            break;
    }
    Size dlen = strlen(digits);
    Dec x = {};
    char *buf = static_cast<char *>(palloc(dlen + 2));

    if (finite)
        dec_from_text(digits, &x, buf);
    Size bound = m->out_bound + dlen + 16 + (x.point < 0 ? -x.point : x.point);
    text *result = static_cast<text *>(palloc(VARHDRSZ + bound));
    char *out = VARDATA(result);

    if (!finite)
        out = (m->flags & (NM_TM | NM_TME)) ? stpcpy(out, digits)
                                             : put_hashes(out, (m->flags & NM_RN) ? 15
                                                               : (m->flags & NM_X)
                                                                   ? m->x_digits + 1
                                                                   : num_width(m, nls));
    else
        out = write_num(m, x, nls, out);
    SET_VARSIZE(result, out - reinterpret_cast<char *>(result));
    pfree(buf);
    return result;
}

bool number_from_char(FunctionCallInfo fcinfo, Datum *result)
{
    text *input = PG_GETARG_TEXT_PP(0);
    text *fmt = PG_GETARG_TEXT_PP(1);

    if (VARSIZE_ANY_EXHDR(input) == 0 || VARSIZE_ANY_EXHDR(fmt) == 0)
        return false;
    const NumModel *m = static_cast<const NumModel *>(cached_model(fcinfo, fmt, true,
                                                                   DateTimeKind::DATE));
    const Nls &nls = call_nls(fcinfo, 2);

    *result = read_num(m, nls, read_source(input, VARDATA_ANY(fmt), VARSIZE_ANY_EXHDR(fmt)));
    return true;
}

/* ---- Settings hooks ---- */

bool nls_date_format_check(char **newval, void **extra, GucSource source)
{
    return check_format_setting(newval, extra, DateTimeKind::DATE);
}

bool nls_timestamp_format_check(char **newval, void **extra, GucSource source)
{
    return check_format_setting(newval, extra, DateTimeKind::TIMESTAMP);
}

bool nls_timestamp_tz_format_check(char **newval, void **extra, GucSource source)
{
    return check_format_setting(newval, extra, DateTimeKind::TIMESTAMP_TZ);
}

void nls_date_format_assign(const char *newval, void *extra)
{
    setting_models[static_cast<int>(DateTimeKind::DATE)] = static_cast<const DtModel *>(extra);
}

void nls_timestamp_format_assign(const char *newval, void *extra)
{
    setting_models[static_cast<int>(DateTimeKind::TIMESTAMP)] = static_cast<const DtModel *>(extra);
}

void nls_timestamp_tz_format_assign(const char *newval, void *extra)
{
    setting_models[static_cast<int>(DateTimeKind::TIMESTAMP_TZ)] =
        static_cast<const DtModel *>(extra);
}

bool nls_date_language_check(char **newval, void **extra, GucSource source)
{
    int language = *newval == nullptr ? 0 : find_language(*newval, static_cast<int>(strlen(*newval)));

    if (language < 0)
    {
        GUC_check_errcode(ERRCODE_INVALID_PARAMETER_VALUE);
        GUC_check_errdetail("Date languages are AMERICAN, ENGLISH, GERMAN, FRENCH, SPANISH and ITALIAN.");
        return false;
    }
    *extra = guc_copy(&language, sizeof(language));
    return *extra != nullptr;
}

void nls_date_language_assign(const char *newval, void *extra)
{
    if (extra != nullptr)
        session_nls.language = *static_cast<int *>(extra);
    nls_version++;
}

bool nls_numeric_characters_check(char **newval, void **extra, GucSource source)
{
    const char *value = *newval == nullptr ? ".," : *newval;

    return check_value_problem(numeric_characters_problem(value, static_cast<int>(strlen(value))));
}

void nls_numeric_characters_assign(const char *newval, void *extra)
{
    if (newval != nullptr && strlen(newval) == 2)
    {
        session_nls.decimal = newval[0];
        session_nls.group = newval[1];
    }
    nls_version++;
}

bool nls_currency_check(char **newval, void **extra, GucSource source)
{
    const char *value = *newval == nullptr ? "" : *newval;

    return check_value_problem(currency_problem(value, static_cast<int>(strlen(value))));
}

void nls_currency_assign(const char *newval, void *extra)
{
    snprintf(session_nls.currency, sizeof(session_nls.currency), "%s", newval == nullptr ? "" : newval);
    snprintf(session_nls.dual_currency, sizeof(session_nls.dual_currency), "%s", session_nls.currency);
    nls_version++;
}

bool nls_iso_currency_check(char **newval, void **extra, GucSource source)
{
    const char *value = *newval == nullptr ? "AMERICA" : *newval;
    const char *iso = find_territory(value, static_cast<int>(strlen(value)));

    if (iso == nullptr)
    {
        GUC_check_errcode(ERRCODE_INVALID_PARAMETER_VALUE);
        GUC_check_errdetail("The value is a territory such as AMERICA, GERMANY or UNITED KINGDOM.");
        return false;
    }
    *extra = guc_copy(iso, 4);
    return *extra != nullptr;
}

void nls_iso_currency_assign(const char *newval, void *extra)
{
    if (extra != nullptr)
        memcpy(session_nls.iso_currency, extra, 4);
    nls_version++;
}
