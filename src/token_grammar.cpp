/*
 * token_grammar.cpp: the token grammar of PLVlex, and the key word token table of the scanner.
 *
 * The grammar is a list: one or more tokens, in input order.  It is a step over the scanner
 * rather than a generated parser; it accepts exactly the token codes X_IDENT to X_OTHERS, and
 * needs at least one token.
 *
 * Key codes of key words are not kept here: the scanner takes them from the server's own table
 * (zarvik_keyword_token in compat.h).
 */
#include "token_grammar.h"

#if ZARVIK_HAS_SQL_SCANNER

namespace {

constexpr const char *CLASS_NAMES[] = {
    "IDENT", "NCONST", "SCONST", "OP", "PARAM", "COMMENT", "WHITESPACE", "KEYWORD", "OTHERS",
};

} /* namespace */

const char *token_class_name(int code)
{
    if (code < X_IDENT || code > X_OTHERS)
        return "";
    return CLASS_NAMES[code - X_IDENT];
}

int token_list_next(int64 *taken)
{
    const int code = token_scan_next();

    if (code == 0)
    {
        if (*taken == 0)
            zarvik_sql_yyerror(nullptr, "syntax error");
        return 0;
    }
    if (code < X_IDENT || code > X_OTHERS)
        zarvik_sql_yyerror(nullptr, "syntax error");
    (*taken)++;
    return code;
}

#endif /* ZARVIK_HAS_SQL_SCANNER */
