/*
 * callstack.h: the PL/pgSQL call stack of this session (callstack.cpp).
 *
 * The module registers itself as a PL/pgSQL plugin (the "PLpgSQL_plugin" rendezvous variable,
 * chained to a plugin registered before it) so that PL/pgSQL hands it the address of its
 * error-context callback.  Every entry of the server's error-context stack that carries that
 * callback is a running PL/pgSQL function, and its argument is the function's execution state:
 * function OID, signature, current statement and, inside an exception handler, the error being
 * handled.  Nothing is kept per statement; per function call one error-context entry of our own
 * is pushed, through which an error raised in PL/pgSQL records the frames it passes.
 */
#ifndef ZARVIK_CALLSTACK_H
#define ZARVIK_CALLSTACK_H

#include "zarvik.h"

/* Registers the plugin; called once from _PG_init. */
void callstack_register_plugin();

struct callstack_frame
{
    Oid fn_oid;            /* InvalidOid for an inline code block */
    const char *signature; /* as PL/pgSQL shows it: f1(integer), inline_code_block */
    int lineno;            /* line of the current statement, 0 when none */
};

/*
 * Whether the entry of the error-context stack is a PL/pgSQL frame; if so, *frame describes it
 * (the signature points into PL/pgSQL's function cache: copy it before anything can run).
 * callstack_prepare must have been called by the caller first.
 */
bool callstack_frame_of(const ErrorContextCallback *entry, callstack_frame *frame);

/*
 * Whether the entry is one of this module's own (recording errors): walks of the stack that
 * call the callbacks themselves pass over it.
 */
bool callstack_is_own_entry(const ErrorContextCallback *entry);

/*
 * Makes sure PL/pgSQL's callback is known: a session that loaded the library while PL/pgSQL
 * functions were running runs one empty inline block to learn it.
 */
void callstack_prepare();

/*
 * Whether the innermost running PL/pgSQL frame is executing a CALL statement, so that the
 * procedure now running was called by it and its output record goes straight into the CALL's
 * variables.  False when PL/pgSQL's callback is not known yet (nothing is run to learn it).
 */
bool callstack_in_call_statement();

/* The error the innermost running exception handler handles, nullptr outside any handler. */
ErrorData *callstack_handled_error();

/*
 * The frames the handled error passed, innermost (the raising statement) first, out to and
 * including the handler's own frame; sets *count.  nullptr outside a handler; a handler whose
 * error passed no recorded frame gets its own frame alone.  Palloc'd in the current context.
 */
callstack_frame *callstack_error_frames(int *count);

#endif /* ZARVIK_CALLSTACK_H */
