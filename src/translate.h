/*
 * translate.h: the Oracle SQL translator, shared by oracle.translate_sql (translate_sql.cpp) and
 * the zarvik-translate command (cli/zarvik_translate.cpp).
 *
 * The translator itself (translate_core.cpp) needs nothing from a server: it reads the tokens
 * of the SQL scanner as spans of the text and writes the text again, with each rewrite an edit
 * of a span.  Whatever no edit covers is copied byte for byte, so literals, quoted identifiers
 * and comments come out exactly as they went in.  Its memory and its interrupt checks come from
 * the three functions below, which each side defines: palloc and CHECK_FOR_INTERRUPTS in the
 * server, malloc and nothing in the command.  The translator raises no errors: whatever it
 * cannot translate it leaves as written, with a note saying so.
 */
#ifndef ZARVIK_TRANSLATE_H
#define ZARVIK_TRANSLATE_H

#include <cstddef>
#include <cstdint>

/* Token kinds, from the scanner's codes and forms. */
enum class tr_kind : uint8_t
{
    space,
    comment,
    word,     /* identifier or key word, as written */
    qident,   /* quoted identifier */
    string,   /* string constants of every form, bit and hexadecimal constants */
    number,
    op,
    param,    /* $1 */
    punct,    /* special characters, ::, a lone $ */
};

/* One token: its kind and its span [start, end) of the text, in bytes. */
struct tr_token
{
    tr_kind kind;
    bool unterminated; /* a literal, quoted identifier or comment that the text ends inside */
    int32_t start;
    int32_t end;
};

/* One construct found: where (byte offset), what, and what was done or why it was left. */
struct tr_note
{
    int32_t pos;
    const char *construct;
    const char *action;
};

struct tr_result
{
    char *text;     /* the translated text, zero-terminated */
    size_t len;
    tr_note *notes; /* in the order of their positions */
    int32_t nnotes;
};

/* Provided by the side that links the translator. */
void *tr_alloc(size_t size);
void *tr_realloc(void *ptr, size_t size);
void tr_check_interrupts();

/* Translates src[0, len), scanned into tokens that cover it without gaps, into *result. */
void translate_tokens(const char *src, size_t len, const tr_token *tokens, int32_t ntokens,
                      tr_result *result);

#endif /* ZARVIK_TRANSLATE_H */
