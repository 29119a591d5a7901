/*
 * token_grammar.h: what the SQL scanner (sqlscan.l), the token grammar (token_grammar.cpp) and
 * the PLVlex listing (plvlex.cpp) share.  Private to these three modules.
 *
 * The scanner keeps white space and comments: every byte of the input belongs to some token.
 * One scan runs at a time per process; its state is process-global and lives for one call.
 */
#ifndef ZARVIK_TOKEN_GRAMMAR_H
#define ZARVIK_TOKEN_GRAMMAR_H

/*
 * The scanner also builds without a server (ZARVIK_FRONTEND), for the zarvik-translate command:
 * scan_frontend.h then stands in for the server's services.
 */
#ifdef ZARVIK_FRONTEND
#include "scan_frontend.h"
#else
#include "zarvik.h"
#endif

/* Token codes returned by token_scan_next; 0 is the end of the input. */
constexpr int X_IDENT = 258;
constexpr int X_NCONST = 259;
constexpr int X_SCONST = 260;
constexpr int X_OP = 261;
constexpr int X_PARAM = 262;
constexpr int X_COMMENT = 263;
constexpr int X_WHITESPACE = 264;
constexpr int X_KEYWORD = 265;
constexpr int X_OTHERS = 266;
/* Never a token code: only the key code of the typecast token "::". */
constexpr int X_TYPECAST = 267;

/*
 * The token just scanned.  text and separator point into the scanner's own buffers and are
 * overwritten by the next token: whoever keeps them copies them first.
 */
struct scanned_token
{
    const char *text;      /* matched text, normalised word or collected literal content */
    int32 keycode;         /* key word token number, character code, X_TYPECAST; -1 for none */
    int32 start_pos;       /* byte offset of the first character, from 0 */
    const char *separator; /* opening delimiter of a dollar-quoted string, else nullptr */
    const char *mod;       /* which form produced the token (a fixed text), or nullptr */
};

extern scanned_token scan_value;

/* The scan: open copies the input; next returns token codes until 0; close frees the buffers. */
/*
 * for_translation: the translator's scan, which also takes Oracle's q'[...]' strings (X_SCONST,
 * mod "oq", "oqu" when unterminated; the text is the content between the delimiters) and raises
 * no notices about truncated identifiers.
 */
void token_scan_open(const char *str, bool for_translation = false);
int token_scan_next();
void token_scan_close();

/*
 * The token list of the open scan, one token at a time, so that a listing can emit each row as
 * it is scanned: the next token code (its value in scan_value), 0 after the last.  Raises 42601
 * "syntax error" for a code outside X_IDENT to X_OTHERS and for a text without any token.
 * *taken counts the tokens returned so far; start it at 0.
 */
int token_list_next(int64 *taken);

/*
 * Raises ERROR 42601 with the message followed by the text of the current token ("at or near")
 * or "at end of input", positioned at the current token.  result is the parse's list, unused.
 */
zarvik_noreturn void zarvik_sql_yyerror(List **result, const char *message);

/* Class text of a token code. */
const char *token_class_name(int code);

#endif /* ZARVIK_TOKEN_GRAMMAR_H */
