/*
 * callstack.cpp: the PL/pgSQL call stack of this session, read from PL/pgSQL's own execution
 * states rather than from the (translated) text of error-context lines.
 *
 * Recognising frames costs nothing while PL/pgSQL runs: the plugin sets no statement callback.
 * Per function call the plugin pushes one error-context entry of its own above PL/pgSQL's; the
 * server calls it only while it builds an error report, and then the innermost of these entries
 * records which frames the error passes (function, line, and whether each frame was already
 * handling an error).  The last few such records are kept, so that an exception handler can
 * tell through which frames the error it handles came.  PL/pgSQL drops our entry together with
 * its own when a function ends, also when it ends by an error, so nothing needs popping.
 */
#include "callstack.h"

extern "C" {
#include "commands/proclang.h"
#include "executor/spi.h"
#include "plpgsql.h"
#include "utils/elog.h"
}

namespace {

PLpgSQL_plugin plugin;                /* ours; PL/pgSQL fills in its own callbacks */
PLpgSQL_plugin *previous = nullptr;   /* the plugin registered before us, if any */
PLpgSQL_plugin **rendezvous = nullptr;

/* ---- Errors raised through PL/pgSQL frames ---- */

constexpr int RECORDED_ERRORS = 8;

struct raised_frame
{
    const void *estate;   /* identifies the frame while it runs */
    const void *handling; /* the frame's cur_error when the error was raised */
    Oid fn_oid;
    int lineno;
};

struct raised_error
{
    int sqlerrcode;
    uint32 message_hash;
    int nframes;
    int capacity;          /* of frames, kept between records of this slot */
    raised_frame *frames;  /* in capture_context's parent, TopMemoryContext */
};

raised_error recorded[RECORDED_ERRORS];
int recorded_count = 0; /* records made so far; the newest is recorded[(count - 1) % N] */
MemoryContext capture_context = nullptr;

uint32 hash_message(const char *message)
{
    uint32 h = 2166136261u; /* FNV-1a */
    for (const char *p = message ? message : ""; *p; p++)
        h = (h ^ static_cast<unsigned char>(*p)) * 16777619u;
    return h;
}

int frame_lineno(const PLpgSQL_execstate *estate)
{
    if (estate->err_stmt == nullptr)
        return 0;
    return estate->err_stmt->lineno > 0 ? estate->err_stmt->lineno : 0;
}

/*
 * The entry of ours in an error report's callback walk.  Only the innermost of our entries acts,
 * and only for errors: notices and warnings (classes 00, 01 and 02) leave the records alone.
 */
void record_raise(void *arg);

bool is_plpgsql_entry(const ErrorContextCallback *entry)
{
    return plugin.error_callback != nullptr && entry->callback == plugin.error_callback;
}

void record_raise(void *arg)
{
    for (ErrorContextCallback *e = error_context_stack; e != nullptr; e = e->previous)
        if (e->callback == record_raise)
        {
            if (e->arg != arg)
                return;
            break;
        }

    int code = geterrcode();
    int category = ERRCODE_TO_CATEGORY(code);
    if (category == ERRCODE_SUCCESSFUL_COMPLETION || category == ERRCODE_WARNING ||
        category == ERRCODE_NO_DATA)
        return;

    /* The oldest record makes room; it counts again only once it is complete. */
    raised_error *r = &recorded[recorded_count % RECORDED_ERRORS];
    int depth = 0;
    for (ErrorContextCallback *e = error_context_stack; e != nullptr; e = e->previous)
        depth += is_plpgsql_entry(e);
    if (depth > r->capacity)
    {
        int capacity = Max(depth, 2 * r->capacity);
        Size size = sizeof(raised_frame) * capacity;
        r->frames = static_cast<raised_frame *>(
            r->frames == nullptr ? MemoryContextAlloc(TopMemoryContext, size) : repalloc(r->frames, size));
        r->capacity = capacity;
    }

    if (capture_context == nullptr)
        capture_context = AllocSetContextCreate(TopMemoryContext, "zarvik raised errors",
                                                ALLOCSET_SMALL_SIZES);
    MemoryContext caller = MemoryContextSwitchTo(capture_context);
    ErrorData *report = CopyErrorData();
    r->sqlerrcode = code;
    r->message_hash = hash_message(report->message);
    MemoryContextSwitchTo(caller);
    MemoryContextReset(capture_context);

    r->nframes = 0;
    for (ErrorContextCallback *e = error_context_stack; e != nullptr; e = e->previous)
    {
        if (!is_plpgsql_entry(e))
            continue;
        auto *estate = static_cast<const PLpgSQL_execstate *>(e->arg);
        raised_frame *f = &r->frames[r->nframes++];
        f->estate = estate;
        f->handling = estate->cur_error;
        f->fn_oid = estate->func->fn_oid;
        f->lineno = frame_lineno(estate);
    }
    recorded_count++;
}

/* ---- Plugin callbacks ---- */

/* PL/pgSQL fills in its own callbacks in our plugin only; the chained plugin needs them too. */
void pass_runtime_callbacks()
{
    if (previous != nullptr)
        memcpy(&previous->error_callback, &plugin.error_callback,
               sizeof(PLpgSQL_plugin) - offsetof(PLpgSQL_plugin, error_callback));
}

void on_func_setup(PLpgSQL_execstate *estate, PLpgSQL_function *func)
{
    pass_runtime_callbacks();
    if (previous != nullptr && previous->func_setup != nullptr)
        previous->func_setup(estate, func);
}

void on_func_beg(PLpgSQL_execstate *estate, PLpgSQL_function *func)
{
    /*
     * PL/pgSQL has just pushed its own entry; ours goes above it and is dropped with it.  It
     * lives where PL/pgSQL keeps the call's variables, which last as long as the call (also
     * across the commits of a procedure).
     */
    auto *entry = static_cast<ErrorContextCallback *>(
        MemoryContextAlloc(estate->datum_context, sizeof(ErrorContextCallback)));
    entry->callback = record_raise;
    entry->arg = estate;
    entry->previous = error_context_stack;
    error_context_stack = entry;

    if (previous != nullptr && previous->func_beg != nullptr)
        previous->func_beg(estate, func);
}

void on_func_end(PLpgSQL_execstate *estate, PLpgSQL_function *func)
{
    if (previous->func_end != nullptr)
        previous->func_end(estate, func);
}

void on_stmt_beg(PLpgSQL_execstate *estate, PLpgSQL_stmt *stmt)
{
    if (previous->stmt_beg != nullptr)
        previous->stmt_beg(estate, stmt);
}

void on_stmt_end(PLpgSQL_execstate *estate, PLpgSQL_stmt *stmt)
{
    if (previous->stmt_end != nullptr)
        previous->stmt_end(estate, stmt);
}

/* The innermost running PL/pgSQL frame that is handling an error. */
const PLpgSQL_execstate *handling_frame()
{
    callstack_prepare();
    for (ErrorContextCallback *e = error_context_stack; e != nullptr; e = e->previous)
        if (is_plpgsql_entry(e))
        {
            auto *estate = static_cast<const PLpgSQL_execstate *>(e->arg);
            if (estate->cur_error != nullptr)
                return estate;
        }
    return nullptr;
}

/* The newest record of the error handled in frame h; nullptr when none was kept. */
const raised_error *record_of(const PLpgSQL_execstate *h, int *handler_index)
{
    const ErrorData *handled = h->cur_error;
    uint32 hash = hash_message(handled->message);
    int oldest = recorded_count > RECORDED_ERRORS ? recorded_count - RECORDED_ERRORS : 0;

    /*
     * The handler's frame was in the error's path while it was not yet handling it: errors
     * raised inside the handler show the frame handling this very error and are passed over.
     */
    for (int n = recorded_count - 1; n >= oldest; n--)
    {
        const raised_error *r = &recorded[n % RECORDED_ERRORS];
        if (r->sqlerrcode != handled->sqlerrcode || r->message_hash != hash)
            continue;
        for (int i = 0; i < r->nframes; i++)
            if (r->frames[i].estate == h)
            {
                if (r->frames[i].handling == handled)
                    break;
                *handler_index = i;
                return r;
            }
    }
    return nullptr;
}

} // namespace

void callstack_register_plugin()
{
    rendezvous = reinterpret_cast<PLpgSQL_plugin **>(find_rendezvous_variable("PLpgSQL_plugin"));
    previous = *rendezvous;

    memset(&plugin, 0, sizeof(plugin));
    plugin.func_beg = on_func_beg;
    if (previous != nullptr)
    {
        /* A chained plugin may switch its callbacks on later: forward every one of them. */
        plugin.func_setup = on_func_setup;
        plugin.func_end = on_func_end;
        plugin.stmt_beg = on_stmt_beg;
        plugin.stmt_end = on_stmt_end;
    }
    *rendezvous = &plugin;
}

void callstack_prepare()
{
    if (plugin.error_callback != nullptr)
        return;
    /* A plugin registered after us that does not chain: PL/pgSQL fills in its struct instead. */
    if (rendezvous != nullptr && *rendezvous != nullptr && (*rendezvous)->error_callback != nullptr)
    {
        plugin.error_callback = (*rendezvous)->error_callback;
        return;
    }
    if (!OidIsValid(get_language_oid("plpgsql", true)))
        return;

    SPI_connect();
    SPI_execute("DO LANGUAGE plpgsql $zarvik$BEGIN END$zarvik$", false, 0);
    SPI_finish();
}

bool callstack_in_call_statement()
{
    for (ErrorContextCallback *e = error_context_stack; e != nullptr; e = e->previous)
        if (is_plpgsql_entry(e))
        {
            auto *estate = static_cast<const PLpgSQL_execstate *>(e->arg);
            return estate->err_stmt != nullptr && estate->err_stmt->cmd_type == PLPGSQL_STMT_CALL;
        }
    return false;
}

bool callstack_is_own_entry(const ErrorContextCallback *entry)
{
    return entry->callback == record_raise;
}

bool callstack_frame_of(const ErrorContextCallback *entry, callstack_frame *frame)
{
    if (!is_plpgsql_entry(entry))
        return false;
    auto *estate = static_cast<const PLpgSQL_execstate *>(entry->arg);
    frame->fn_oid = estate->func->fn_oid;
    frame->signature = estate->func->fn_signature;
    frame->lineno = frame_lineno(estate);
    return true;
}

ErrorData *callstack_handled_error()
{
    const PLpgSQL_execstate *h = handling_frame();
    return h != nullptr ? h->cur_error : nullptr;
}

callstack_frame *callstack_error_frames(int *count)
{
    const PLpgSQL_execstate *h = handling_frame();
    *count = 0;
    if (h == nullptr)
        return nullptr;

    int handler_index = 0;
    const raised_error *r = record_of(h, &handler_index);
    int n = r != nullptr ? handler_index + 1 : 1;
    auto *frames = static_cast<callstack_frame *>(palloc(sizeof(callstack_frame) * n));
    for (int i = 0; i < n; i++)
    {
        frames[i].fn_oid = r != nullptr ? r->frames[i].fn_oid : h->func->fn_oid;
        frames[i].signature = nullptr;
        frames[i].lineno = r != nullptr ? r->frames[i].lineno : frame_lineno(h);
    }
    *count = n;
    return frames;
}
