/*
 * file.cpp: UTL_FILE, server-side text files behind integer handles.
 *
 * Every path is built from a location and a file name, put into canonical form and checked
 * against the permitted directories (rows of utl_file.utl_file_dir) before any file-system call.
 * Each session keeps its own table of open streams.  The streams are the runtime library's, not
 * the server's transaction-scoped files: they stay open across commit and abort until they are
 * closed or the process ends.  Lines are written with CR LF; reading accepts LF, CR LF and CR.
 */
#include "zarvik.h"

extern "C" {
#include <errno.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "executor/spi.h"
#include "storage/fd.h"
}

/* The Windows build keeps the SQL interface but never touches a file. */
#ifdef WIN32
#define UTL_FILE_WINDOWS_GUARD()                                                                    \
    ereport(ERROR, (errcode(ERRCODE_INTERNAL_ERROR),                                                \
                    errmsg("utl_file package is not supported on Microsoft Windows")))
#else
#define UTL_FILE_WINDOWS_GUARD() ((void) 0)
#endif

namespace {

constexpr int MAX_OPEN_FILES = 50;
constexpr int32 MAX_LINESIZE = 32767;
constexpr size_t TMPDIR_BUFFER_SIZE = 1024;
constexpr size_t COPY_BUFFER_SIZE = 32768;
constexpr int32 FGETATTR_BLOCKSIZE = 512;

/* Oracle's UTL_FILE exception names, raised as the message of a P0001 error. */
constexpr const char *INVALID_FILEHANDLE = "UTL_FILE_INVALID_FILEHANDLE";
constexpr const char *INVALID_MAXLINESIZE = "UTL_FILE_INVALID_MAXLINESIZE";
constexpr const char *INVALID_MODE = "UTL_FILE_INVALID_MODE";
constexpr const char *INVALID_OPERATION = "UTL_FILE_INVALID_OPERATION";
constexpr const char *INVALID_PATH = "UTL_FILE_INVALID_PATH";
constexpr const char *READ_ERROR = "UTL_FILE_READ_ERROR";
constexpr const char *VALUE_ERROR = "UTL_FILE_VALUE_ERROR";
constexpr const char *WRITE_ERROR = "UTL_FILE_WRITE_ERROR";

constexpr const char *BAD_HANDLE_DETAIL = "Used file handle isn't valid.";

/*
 * The permitted-directory check.  A row permits a path when its dir ends with "/" and the path
 * begins with dir, or when the path begins with dir followed by "/" (so '/data' does not permit
 * '/database/x').  Every function, operator and type is named in pg_catalog: the query runs
 * with the caller's search path, and an unqualified name could resolve to the caller's own
 * function or operator and let any path pass.  OPERATOR() has the precedence of a generic
 * operator, hence the parentheses.
 */
constexpr const char *LOCALITY_QUERY =
    "SELECT 1 FROM utl_file.utl_file_dir WHERE CASE"
    " WHEN (pg_catalog.substring(dir, '.$'::pg_catalog.text)"
    " OPERATOR(pg_catalog.=) '/'::pg_catalog.text)"
    " THEN  (pg_catalog.substring($1, 1, pg_catalog.length(dir)) OPERATOR(pg_catalog.=) dir)"
    " ELSE  (pg_catalog.substring($1, 1, pg_catalog.length(dir) OPERATOR(pg_catalog.+) 1)"
    " OPERATOR(pg_catalog.=) (dir OPERATOR(pg_catalog.||) '/'::pg_catalog.text))"
    " END";

/* One open file of the session; free exactly when handle_id is 0 (stream is then null). */
struct FileHandle
{
    FILE *stream;
    int32 max_linesize; /* 1 to MAX_LINESIZE, given at open */
    int encoding;       /* encoding of the file's bytes */
    int32 handle_id;
};

FileHandle file_handle_table[MAX_OPEN_FILES];
int32 last_handle_id = 0;   /* handle numbers are never reused while it runs, and never 0 */
SPIPlanPtr saved_plan = nullptr; /* the locality query, kept for the life of the process */

/*
 * The common errors are raised where they are found (these are macros), so that a report names
 * the function that found the fault, an export checking its own arguments included, rather
 * than a helper.
 */
#define raise_utl_file(name, detail)                                                               \
    do                                                                                              \
    {                                                                                               \
        const char *utl_file_detail = (detail); /* read before errno can change */                  \
        ereport(ERROR, (errcode(ERRCODE_RAISE_EXCEPTION), errmsg("%s", (name)),                     \
                        errdetail("%s", utl_file_detail)));                                        \
    } while (0)

#define raise_bad_handle() raise_utl_file(INVALID_FILEHANDLE, BAD_HANDLE_DETAIL)

#define raise_empty_string()                                                                       \
    ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("invalid parameter"),          \
                    errdetail("Empty string isn't allowed.")))

#define check_not_null(fcinfo, position)                                                           \
    do                                                                                              \
    {                                                                                               \
        if (PG_ARGISNULL(position))                                                                 \
            ereport(ERROR, (errcode(ERRCODE_NULL_VALUE_NOT_ALLOWED),                                \
                            errmsg("null value not allowed"),                                       \
                            errhint("%dth argument is NULL.", (position))));                       \
    } while (0)

/* The handle in argument 0 must not be NULL. */
#define check_handle_arg(fcinfo)                                                                   \
    do                                                                                              \
    {                                                                                               \
        if (PG_ARGISNULL(0))                                                                        \
            raise_bad_handle();                                                                     \
    } while (0)

/* An optional argument counts only when the call passes it and it is not NULL. */
bool has_arg(FunctionCallInfo fcinfo, int position)
{
    return PG_NARGS() > position && !PG_ARGISNULL(position);
}

/* The error for errno after a failed file-system call. */
[[noreturn]] void IO_EXCEPTION()
{
    int err = errno;
    bool path_error = err == ENOENT || err == EACCES || err == ENOTDIR || err == ENAMETOOLONG;

    raise_utl_file(path_error ? INVALID_PATH : INVALID_OPERATION, strerror(err));
}

[[noreturn]] void raise_write_failure()
{
    if (errno == EBADF)
        raise_utl_file(INVALID_OPERATION, "file descriptor isn't valid for writing");
    raise_utl_file(WRITE_ERROR, strerror(errno));
}

/*
 * Collapses runs of "/", drops a trailing "/" and resolves every "." and ".." component by
 * name, wherever it stands.  Older servers' path canonicalisation resolves them only at the
 * end of a path, and a "/permitted/../etc" left as it is would pass the prefix check.  ".." at
 * the root of an absolute path is dropped; a leading ".." of a relative path has nothing to
 * cancel and stays; an empty relative result is ".".  Works in place: the result is never
 * longer than the input and each component only moves towards the start.
 */
void resolve_dot_components(char *path)
{
    const bool absolute = path[0] == '/';
    const size_t base = absolute ? 1 : 0;
    size_t out_len = base;
    int removable = 0; /* ordinary components in the output that a ".." may cancel */
    const char *p = path + base;

    while (*p != '\0')
    {
        const char *start = p;

        while (*p != '\0' && *p != '/')
            p++;
        size_t len = static_cast<size_t>(p - start);
        while (*p == '/')
            p++;

        if (len == 0 || (len == 1 && start[0] == '.'))
            continue;
        if (len == 2 && start[0] == '.' && start[1] == '.')
        {
            if (removable > 0)
            {
                size_t i = out_len;

                while (i > base && path[i - 1] != '/')
                    i--;
                out_len = i > base ? i - 1 : base;
                removable--;
                continue;
            }
            if (absolute)
                continue;
        }
        else
            removable++;

        if (out_len > base)
            path[out_len++] = '/';
        memmove(path + out_len, start, len);
        out_len += len;
    }
    if (out_len == 0)
        path[out_len++] = '.';
    path[out_len] = '\0';
}

/* Our own pass first (so it is the one the tests exercise), then the server's, which also
 * turns Windows separators into "/". */
void make_canonical(char *path)
{
    resolve_dot_components(path);
    canonicalize_path(path);
}

void check_secure_locality(const char *path)
{
    Datum values[1] = {PointerGetDatum(cstring_to_text(path))};
    const char nulls[1] = {' '};

    if (SPI_connect() < 0)
        elog(ERROR, "SPI_connect failed");

    if (saved_plan == nullptr)
    {
        Oid argtypes[1] = {TEXTOID};
        SPIPlanPtr plan = SPI_prepare(LOCALITY_QUERY, 1, argtypes);

        if (plan == nullptr || SPI_keepplan(plan) != 0)
            elog(ERROR, "SPI_prepare_failed");
        saved_plan = plan;
    }

    if (SPI_execute_plan(saved_plan, values, nulls, false, 1) != SPI_OK_SELECT)
        elog(ERROR, "can't execute sql");

    bool permitted = SPI_processed > 0;

    SPI_finish();
    if (!permitted)
        ereport(ERROR, (errcode(ERRCODE_RAISE_EXCEPTION), errmsg("%s", INVALID_PATH),
                        errdetail("you cannot access locality"),
                        errhint("locality is not found in utl_file_dir table")));
}

/* location "/" filename, canonical and permitted; the arguments must be detoasted. */
char *get_safe_path(text *location, text *filename)
{
    int location_len = VARSIZE_ANY_EXHDR(location);
    int filename_len = VARSIZE_ANY_EXHDR(filename);

    if (location_len == 0 || filename_len == 0)
        raise_empty_string();

    char *path = static_cast<char *>(palloc(location_len + filename_len + 2));

    memcpy(path, VARDATA_ANY(location), location_len);
    path[location_len] = '/';
    memcpy(path + location_len + 1, VARDATA_ANY(filename), filename_len);
    path[location_len + filename_len + 1] = '\0';

    make_canonical(path);
    check_secure_locality(path);
    return path;
}

char *safe_path_from_args(FunctionCallInfo fcinfo, int location_position)
{
    return get_safe_path(PG_GETARG_TEXT_PP(location_position),
                         PG_GETARG_TEXT_PP(location_position + 1));
}

void check_linesize(int32 size)
{
    if (size < 1 || size > MAX_LINESIZE)
        raise_utl_file(INVALID_MAXLINESIZE, "maxlinesize is out of range");
}

/* The runtime library mode for an open_mode of one byte R, W or A in either case. */
const char *stream_mode(text *open_mode)
{
    if (VARSIZE_ANY_EXHDR(open_mode) == 1)
    {
        switch (*VARDATA_ANY(open_mode))
        {
            case 'r':
            case 'R':
                return "r";
            case 'w':
            case 'W':
                return "w";
            case 'a':
            case 'A':
                return "a";
        }
    }
    raise_utl_file(INVALID_MODE, "open mode is different than [R,W,A]");
}

FileHandle *free_entry()
{
    for (FileHandle &entry : file_handle_table)
        if (entry.handle_id == 0)
            return &entry;
    return nullptr;
}

/* Wraps through the negative numbers (unsigned arithmetic: signed overflow is undefined). */
int32 next_handle_id()
{
    last_handle_id = static_cast<int32>(static_cast<uint32>(last_handle_id) + 1);
    if (last_handle_id == 0)
        last_handle_id = 1;
    return last_handle_id;
}

FileHandle *find_entry(int32 handle)
{
    if (handle == 0)
        return nullptr;
    for (FileHandle &entry : file_handle_table)
        if (entry.handle_id == handle)
            return &entry;
    return nullptr;
}

FILE *get_stream(int32 handle, int32 *max_linesize, int *encoding)
{
    FileHandle *entry = find_entry(handle);

    if (entry == nullptr)
        raise_bad_handle();
    if (max_linesize)
        *max_linesize = entry->max_linesize;
    if (encoding)
        *encoding = entry->encoding;
    return entry->stream;
}

/* The stream of the handle in argument 0, which the caller has found not NULL. */
FILE *stream_from_args(FunctionCallInfo fcinfo, int32 *max_linesize, int *encoding)
{
    return get_stream(PG_GETARG_INT32(0), max_linesize, encoding);
}

/*
 * Frees the entry whatever fclose says (a failed close releases the stream too), then reports
 * the failure.
 */
void close_entry(FileHandle *entry)
{
    errno = 0;
    int rc = fclose(entry->stream);
    int err = errno;

    entry->stream = nullptr;
    entry->handle_id = 0;
    if (rc != 0)
    {
        if (err == EBADF)
            raise_utl_file(INVALID_FILEHANDLE, "File is not an opened");
        raise_utl_file(WRITE_ERROR, strerror(err));
    }
}

/*
 * Reads one line of at most max_bytes bytes, ended by LF, CR LF, CR, end of file or the byte
 * limit (the rest of a longer line is the next line).  Returns nullptr at end of file.
 */
text *get_line(FILE *stream, int max_bytes, int encoding, bool *iseof)
{
    char *buffer = static_cast<char *>(palloc(max_bytes + 2));
    int stored = 0;
    bool read_any = false;

    errno = 0;
    for (;;)
    {
        int c = getc(stream);

        if (c == EOF)
            break;
        read_any = true;
        if (c == '\n')
            break;
        if (c == '\r')
        {
            c = getc(stream);
            if (c != EOF && c != '\n')
                ungetc(c, stream);
            break;
        }
        buffer[stored++] = static_cast<char>(c);
        if (stored == max_bytes)
            break;
    }

    if (!read_any)
    {
        if (errno == EBADF)
            raise_utl_file(INVALID_OPERATION, "file descriptor isn't valid for reading");
        if (errno != 0)
            raise_utl_file(READ_ERROR, strerror(errno));
        *iseof = true;
        pfree(buffer);
        return nullptr;
    }
    *iseof = false;
    buffer[stored] = '\0';

    /* Conversion into the database encoding verifies bytes already in that encoding itself. */
    if (encoding != GetDatabaseEncoding())
        pg_verify_mbstr(encoding, buffer, stored, false);
    char *converted = pg_any_to_server(buffer, stored, encoding);
    text *line = converted == buffer ? cstring_to_text_with_len(buffer, stored)
                                     : cstring_to_text(converted);

    if (converted != buffer)
        pfree(converted);
    pfree(buffer);
    return line;
}

char *to_file_encoding(int encoding, text *value, int *length)
{
    const char *bytes = VARDATA_ANY(value);
    int len = VARSIZE_ANY_EXHDR(value);
    char *converted = pg_server_to_any(bytes, len, encoding);

    *length = converted == bytes ? len : static_cast<int>(strlen(converted));
    return converted;
}

/* Writes the text argument at position, converted, if it fits in max_bytes; returns its size. */
int do_write(FunctionCallInfo fcinfo, int position, FILE *stream, int max_bytes, int encoding)
{
    text *value = PG_GETARG_TEXT_PP(position);
    int len;
    char *bytes = to_file_encoding(encoding, value, &len);

    if (len > max_bytes)
        raise_utl_file(VALUE_ERROR, "buffer is too short");

    errno = 0;
    if (len > 0 && fwrite(bytes, 1, len, stream) != static_cast<size_t>(len))
        raise_write_failure();

    if (bytes != VARDATA_ANY(value))
        pfree(bytes);
    PG_FREE_IF_COPY(value, position);
    return len;
}

FILE *do_put(FunctionCallInfo fcinfo)
{
    int32 max_linesize;
    int encoding;
    check_handle_arg(fcinfo);
    FILE *stream = stream_from_args(fcinfo, &max_linesize, &encoding);

    check_not_null(fcinfo, 1);
    do_write(fcinfo, 1, stream, max_linesize, encoding);
    return stream;
}

void do_new_line(FILE *stream, int32 count)
{
    for (int32 i = 0; i < count; i++)
    {
        /* A count in the millions is a long write: let cancel requests in now and then. */
        if ((i & 0xFFFF) == 0)
            CHECK_FOR_INTERRUPTS();
        errno = 0;
        if (fputs("\r\n", stream) == EOF)
            raise_write_failure();
    }
}

void do_flush(FILE *stream)
{
    errno = 0;
    if (fflush(stream) != 0)
    {
        if (errno == EBADF)
            raise_utl_file(INVALID_OPERATION, "File is not an opened, or is not open for writing");
        raise_utl_file(WRITE_ERROR, strerror(errno));
    }
}

/* One literal byte of putf's output; every byte counts against the call's limit. */
void putf_byte(FILE *stream, char c, int *written, int max_linesize)
{
    if (++*written > max_linesize)
        raise_utl_file(VALUE_ERROR, "buffer is too short");
    errno = 0;
    if (fputc(static_cast<unsigned char>(c), stream) == EOF)
        raise_write_failure();
}

/*
 * Copies lines start to end (counted from 1, ended by LF) from source to destination, whatever
 * their length or content, through one fixed buffer.  Returns 0 or the errno of a failed read
 * or write.
 */
int copy_text_lines(FILE *source, FILE *destination, int32 start, int32 end)
{
    char *buffer = static_cast<char *>(palloc(COPY_BUFFER_SIZE));
    int64 line = 1;

    errno = 0;
    for (;;)
    {
        CHECK_FOR_INTERRUPTS();

        size_t n = fread(buffer, 1, COPY_BUFFER_SIZE, source);

        if (n == 0)
        {
            int err = ferror(source) ? (errno != 0 ? errno : EIO) : 0;

            pfree(buffer);
            return err;
        }

        const char *p = buffer;
        const char *limit = buffer + n;

        while (p < limit)
        {
            const char *lf = static_cast<const char *>(memchr(p, '\n', limit - p));
            const char *piece_end = lf ? lf + 1 : limit;
            size_t piece_len = static_cast<size_t>(piece_end - p);

            if (line >= start && fwrite(p, 1, piece_len, destination) != piece_len)
            {
                pfree(buffer);
                return errno != 0 ? errno : EIO;
            }
            p = piece_end;
            if (lf)
            {
                if (line >= end)
                {
                    pfree(buffer);
                    return 0;
                }
                line++;
            }
        }
    }
}

/* Whether path names the file open as stream (also through another link). */
bool same_file(FILE *stream, const char *path)
{
    struct stat open_st;
    struct stat path_st;

    return fstat(fileno(stream), &open_st) == 0 && stat(path, &path_st) == 0 &&
           open_st.st_dev == path_st.st_dev && open_st.st_ino == path_st.st_ino;
}

} // namespace

ZARVIK_FUNCTION(utl_file_fopen)
{
    UTL_FILE_WINDOWS_GUARD();
    for (int position = 0; position <= 3; position++)
        check_not_null(fcinfo, position);

    text *location = PG_GETARG_TEXT_PP(0);
    text *filename = PG_GETARG_TEXT_PP(1);
    text *open_mode = PG_GETARG_TEXT_PP(2);
    int32 max_linesize = PG_GETARG_INT32(3);
    int encoding = GetDatabaseEncoding();

    if (VARSIZE_ANY_EXHDR(open_mode) == 0)
        raise_empty_string();
    check_linesize(max_linesize);
    if (has_arg(fcinfo, 4))
    {
        const char *encoding_name = NameStr(*PG_GETARG_NAME(4));

        encoding = pg_char_to_encoding(encoding_name);
        if (encoding < 0)
            ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                            errmsg("invalid encoding name \"%s\"", encoding_name)));
    }
    const char *mode = stream_mode(open_mode);
    char *path = get_safe_path(location, filename);

    /* Find the entry before opening: a refused "w" open must not have truncated the file. */
    FileHandle *entry = free_entry();
    if (entry == nullptr)
        ereport(ERROR, (errcode(ERRCODE_PROGRAM_LIMIT_EXCEEDED), errmsg("program limit exceeded"),
                        errdetail("Too much concurent opened files")));

    FILE *stream = fopen(path, mode);
    if (stream == nullptr)
        IO_EXCEPTION();

    entry->stream = stream;
    entry->max_linesize = max_linesize;
    entry->encoding = encoding;
    entry->handle_id = next_handle_id();
    PG_RETURN_INT32(entry->handle_id);
}

ZARVIK_FUNCTION(utl_file_is_open)
{
    UTL_FILE_WINDOWS_GUARD();
    if (PG_ARGISNULL(0))
        PG_RETURN_BOOL(false);

    FileHandle *entry = find_entry(PG_GETARG_INT32(0));
    PG_RETURN_BOOL(entry != nullptr && entry->stream != nullptr);
}

ZARVIK_FUNCTION(utl_file_get_line)
{
    UTL_FILE_WINDOWS_GUARD();
    int32 max_linesize;
    int encoding;
    check_handle_arg(fcinfo);
    FILE *stream = stream_from_args(fcinfo, &max_linesize, &encoding);

    if (has_arg(fcinfo, 1))
    {
        int32 len = PG_GETARG_INT32(1);

        check_linesize(len);
        max_linesize = Min(len, max_linesize);
    }

    bool iseof;
    text *line = get_line(stream, max_linesize, encoding, &iseof);
    if (iseof)
        ereport(ERROR, (errcode(ERRCODE_NO_DATA_FOUND), errmsg("no data found")));
    PG_RETURN_TEXT_P(line);
}

ZARVIK_FUNCTION(utl_file_get_nextline)
{
    UTL_FILE_WINDOWS_GUARD();
    int32 max_linesize;
    int encoding;
    check_handle_arg(fcinfo);
    FILE *stream = stream_from_args(fcinfo, &max_linesize, &encoding);
    bool iseof;
    text *line = get_line(stream, max_linesize, encoding, &iseof);

    if (iseof)
        PG_RETURN_NULL();
    PG_RETURN_TEXT_P(line);
}

ZARVIK_FUNCTION(utl_file_put)
{
    UTL_FILE_WINDOWS_GUARD();
    do_put(fcinfo);
    PG_RETURN_BOOL(true);
}

ZARVIK_FUNCTION(utl_file_put_line)
{
    UTL_FILE_WINDOWS_GUARD();
    FILE *stream = do_put(fcinfo);
    bool autoflush = has_arg(fcinfo, 2) && PG_GETARG_BOOL(2);

    do_new_line(stream, 1);
    if (autoflush)
        do_flush(stream);
    PG_RETURN_BOOL(true);
}

ZARVIK_FUNCTION(utl_file_new_line)
{
    UTL_FILE_WINDOWS_GUARD();
    check_handle_arg(fcinfo);
    FILE *stream = stream_from_args(fcinfo, nullptr, nullptr);

    do_new_line(stream, has_arg(fcinfo, 1) ? PG_GETARG_INT32(1) : 1);
    PG_RETURN_BOOL(true);
}

/*
 * putf: "%s" takes the next of the five value arguments, "%%" is a percent sign, "\n" (two
 * characters) one LF byte; any other "%" pair writes nothing.  One call writes at most
 * max_linesize bytes in all.
 */
ZARVIK_FUNCTION(utl_file_putf)
{
    UTL_FILE_WINDOWS_GUARD();
    constexpr int FIRST_VALUE_ARG = 2;
    constexpr int VALUE_ARGS = 5;
    int32 max_linesize;
    int encoding;
    check_handle_arg(fcinfo);
    FILE *stream = stream_from_args(fcinfo, &max_linesize, &encoding);

    check_not_null(fcinfo, 1);

    text *format_arg = PG_GETARG_TEXT_PP(1);
    int len;
    const char *format = to_file_encoding(encoding, format_arg, &len);
    int written = 0;
    int value_count = 0;

    for (int i = 0; i < len;)
    {
        char c = format[i];

        if (i == len - 1)
        {
            putf_byte(stream, c, &written, max_linesize);
            i++;
            continue;
        }

        char next = format[i + 1];

        if (c == '\\' && next == 'n')
            putf_byte(stream, '\n', &written, max_linesize);
        else if (c == '%' && next == '%')
            putf_byte(stream, '%', &written, max_linesize);
        else if (c == '%' && next == 's')
        {
            int position = FIRST_VALUE_ARG + value_count++;

            if (value_count <= VALUE_ARGS && has_arg(fcinfo, position))
                written += do_write(fcinfo, position, stream, max_linesize - written, encoding);
        }
        else if (c != '%')
        {
            putf_byte(stream, c, &written, max_linesize);
            i++;
            continue;
        }
        i += 2;
    }
    PG_RETURN_BOOL(true);
}

ZARVIK_FUNCTION(utl_file_fflush)
{
    UTL_FILE_WINDOWS_GUARD();
    check_handle_arg(fcinfo);
    do_flush(stream_from_args(fcinfo, nullptr, nullptr));
    PG_RETURN_VOID();
}

/* Returns NULL, so that "f := utl_file.fclose(f)" clears the caller's handle. */
ZARVIK_FUNCTION(utl_file_fclose)
{
    UTL_FILE_WINDOWS_GUARD();
    FileHandle *entry = find_entry(PG_GETARG_INT32(0));

    if (entry == nullptr)
        raise_bad_handle();
    close_entry(entry);
    PG_RETURN_NULL();
}

ZARVIK_FUNCTION(utl_file_fclose_all)
{
    UTL_FILE_WINDOWS_GUARD();
    for (FileHandle &entry : file_handle_table)
        if (entry.handle_id != 0)
            close_entry(&entry);
    PG_RETURN_VOID();
}

ZARVIK_FUNCTION(utl_file_fremove)
{
    UTL_FILE_WINDOWS_GUARD();
    check_not_null(fcinfo, 0);
    check_not_null(fcinfo, 1);

    char *path = safe_path_from_args(fcinfo, 0);
    if (unlink(path) != 0)
        IO_EXCEPTION();
    PG_RETURN_VOID();
}

ZARVIK_FUNCTION(utl_file_frename)
{
    UTL_FILE_WINDOWS_GUARD();
    for (int position = 0; position <= 3; position++)
        check_not_null(fcinfo, position);

    bool overwrite = has_arg(fcinfo, 4) && PG_GETARG_BOOL(4);
    char *source = safe_path_from_args(fcinfo, 0);
    char *destination = safe_path_from_args(fcinfo, 2);

    if (!overwrite)
    {
        struct stat st;

        if (stat(destination, &st) == 0)
            raise_utl_file(WRITE_ERROR, "File exists");
        if (errno != ENOENT)
            IO_EXCEPTION();
    }
    if (rename(source, destination) != 0)
        IO_EXCEPTION();
    PG_RETURN_VOID();
}

ZARVIK_FUNCTION(utl_file_fcopy)
{
    UTL_FILE_WINDOWS_GUARD();
    for (int position = 0; position <= 3; position++)
        check_not_null(fcinfo, position);

    char *source_path = safe_path_from_args(fcinfo, 0);
    char *destination_path = safe_path_from_args(fcinfo, 2);
    int32 start_line = has_arg(fcinfo, 4) ? PG_GETARG_INT32(4) : 1;
    int32 end_line = has_arg(fcinfo, 5) ? PG_GETARG_INT32(5) : PG_INT32_MAX;

    if (start_line < 1)
        ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                        errmsg("start_line must be positive (%d passed)", start_line)));
    if (end_line < 1)
        ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                        errmsg("end_line must be positive (%d passed)", end_line)));

    /* Transaction-scoped files: an error that ends the transaction closes them. */
    FILE *source = AllocateFile(source_path, "rt");
    if (source == nullptr)
        IO_EXCEPTION();

    /* Opening the destination truncates it: a copy onto the source itself would empty it. */
    if (same_file(source, destination_path))
    {
        FreeFile(source);
        raise_utl_file(INVALID_OPERATION, "source and destination are the same file");
    }

    FILE *destination = AllocateFile(destination_path, "wt");
    if (destination == nullptr)
    {
        int err = errno;

        FreeFile(source);
        errno = err;
        IO_EXCEPTION();
    }

    int err = copy_text_lines(source, destination, start_line, end_line);

    FreeFile(source);
    if (err != 0)
    {
        FreeFile(destination);
        errno = err;
        IO_EXCEPTION();
    }
    /* The last buffered lines reach the file only here; a failure must not pass as success. */
    if (FreeFile(destination) != 0)
        IO_EXCEPTION();
    PG_RETURN_VOID();
}

ZARVIK_FUNCTION(utl_file_fgetattr)
{
    UTL_FILE_WINDOWS_GUARD();
    check_not_null(fcinfo, 0);
    check_not_null(fcinfo, 1);

    TupleDesc tupdesc;
    if (get_call_result_type(fcinfo, nullptr, &tupdesc) != TYPEFUNC_COMPOSITE)
        elog(ERROR, "return type must be a row type");
    tupdesc = BlessTupleDesc(tupdesc);

    char *path = safe_path_from_args(fcinfo, 0);
    struct stat st;
    Datum values[3] = {BoolGetDatum(false), (Datum) 0, (Datum) 0};
    bool nulls[3] = {false, true, true};

    if (stat(path, &st) == 0)
    {
        values[0] = BoolGetDatum(true);
        values[1] = Int64GetDatum(static_cast<int64>(st.st_size));
        values[2] = Int32GetDatum(FGETATTR_BLOCKSIZE);
        nulls[1] = nulls[2] = false;
    }
    PG_RETURN_DATUM(HeapTupleGetDatum(heap_form_tuple(tupdesc, values, nulls)));
}

ZARVIK_FUNCTION(utl_file_tmpdir)
{
#ifdef P_tmpdir
    const char *tmpdir = P_tmpdir;
#else
    const char *tmpdir = "/tmp";
#endif
    char buffer[TMPDIR_BUFFER_SIZE];

    if (strlen(tmpdir) >= sizeof(buffer))
        raise_utl_file(INVALID_PATH, strerror(ENAMETOOLONG));
    strcpy(buffer, tmpdir);
    make_canonical(buffer);
    UTL_FILE_WINDOWS_GUARD();
    PG_RETURN_TEXT_P(cstring_to_text(buffer));
}
