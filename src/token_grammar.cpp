/*
 * token_grammar.cpp: the token grammar of PLVlex, and the key word token table of the scanner.
 *
 * The grammar is a list: one or more tokens, each turned into a token_node, in input order.
 * It is a loop over the scanner rather than a generated parser; it accepts exactly the token
 * codes X_IDENT to X_OTHERS, and needs at least one token.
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

char *copy_or_null(const char *str)
{
    return str != nullptr ? pstrdup(str) : nullptr;
}

token_node *make_node(int code)
{
    token_node *node = static_cast<token_node *>(palloc(sizeof(token_node)));

    node->code = code;
    node->text = copy_or_null(scan_value.text);
    node->keycode = scan_value.keycode;
    node->start_pos = scan_value.start_pos;
    node->separator = copy_or_null(scan_value.separator);
    node->mod = scan_value.mod;
    node->class_name = token_class_name(code);
    return node;
}

} /* namespace */

const char *token_class_name(int code)
{
    if (code < X_IDENT || code > X_OTHERS)
        return "";
    return CLASS_NAMES[code - X_IDENT];
}

int token_list_parse(List **result)
{
    List *elements = NIL;

    for (;;)
    {
        const int code = token_scan_next();

        if (code == 0)
            break;
        if (code < X_IDENT || code > X_OTHERS)
            zarvik_sql_yyerror(result, "syntax error");
        elements = lappend(elements, make_node(code));
        /* A long text makes many tokens: let a cancel through. */
        CHECK_FOR_INTERRUPTS();
    }

    if (elements == NIL)
        zarvik_sql_yyerror(result, "syntax error");
    *result = elements;
    return 0;
}

#endif /* ZARVIK_HAS_SQL_SCANNER */
