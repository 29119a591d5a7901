/*
 * translate_scan.h: the text's tokens for the translator, from the SQL scanner (translate_scan.cpp).
 */
#ifndef ZARVIK_TRANSLATE_SCAN_H
#define ZARVIK_TRANSLATE_SCAN_H

#include "translate.h"

/*
 * Scans src (zero-terminated, len bytes) and returns the number of tokens, stored in *tokens
 * (allocated with tr_alloc).  Raises the scanner's errors (a zero-length quoted identifier, an
 * operator too long).
 */
int32_t scan_for_translation(const char *src, size_t len, tr_token **tokens);

#endif /* ZARVIK_TRANSLATE_SCAN_H */
