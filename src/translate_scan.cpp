/*
 * translate_scan.cpp: the SQL scanner's tokens as the translator reads them (spans of the text
 * and kinds).  Built twice: into the module, over the server's scanner, and into the
 * zarvik-translate command, over the scanner's build without a server.
 */
#include "token_grammar.h"
#include "translate.h"
#include "translate_scan.h"

#if ZARVIK_HAS_SQL_SCANNER

namespace {

tr_kind kind_of(int code, const char *mod)
{
    switch (code)
    {
        case X_WHITESPACE:
            return tr_kind::space;
        case X_COMMENT:
            return tr_kind::comment;
        case X_IDENT:
            return (mod != nullptr && mod[0] == 'd' && mod[1] == 'q') ? tr_kind::qident : tr_kind::word;
        case X_KEYWORD:
            return tr_kind::word;
        case X_SCONST:
            return tr_kind::string;
        case X_NCONST:
            /* B'...' and X'...' are constants written in quotes */
            return (mod != nullptr && (mod[0] == 'b' || mod[0] == 'x')) ? tr_kind::string : tr_kind::number;
        case X_OP:
            return tr_kind::op;
        case X_PARAM:
            return tr_kind::param;
        default:
            return tr_kind::punct;
    }
}

} /* namespace */

int32 scan_for_translation(const char *src, size_t len, tr_token **tokens)
{
    int32 n = 0;
    int32 cap = 256;
    tr_token *out = static_cast<tr_token *>(tr_alloc(sizeof(tr_token) * cap));

    token_scan_open(src, true);
    for (int code; (code = token_scan_next()) != 0;)
    {
        if (n == cap)
        {
            cap *= 2;
            out = static_cast<tr_token *>(tr_realloc(out, sizeof(tr_token) * cap));
        }
        const char *mod = scan_value.mod;
        const size_t modlen = mod != nullptr ? strlen(mod) : 0;

        /* Every byte belongs to a token: one ends where the next begins. */
        if (n > 0)
            out[n - 1].end = scan_value.start_pos;
        out[n] = tr_token{kind_of(code, mod), modlen > 1 && mod[modlen - 1] == 'u',
                          scan_value.start_pos, static_cast<int32>(len)};
        n++;
        tr_check_interrupts();
    }
    token_scan_close();
    *tokens = out;
    return n;
}

#endif /* ZARVIK_HAS_SQL_SCANNER */
