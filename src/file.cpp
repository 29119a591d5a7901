/*
 * file.cpp: UTL_FILE, server-side text files behind integer handles.
 *
 * Every path is built from a location (a directory path, or the name of a row of
 * utl_file.utl_file_dir) and a file name, and put into canonical form.  A file may then be used
 * only when its real location, after every symbolic link is resolved, lies in the real location
 * of a permitted directory.  The checked directory is opened through a walk that follows no
 * link, and the file is opened (or removed, renamed) relative to it with O_NOFOLLOW and without
 * blocking, so that nothing swapped in after the check is reached; only regular files are read
 * or written.  Each session keeps its own table of open streams.  The streams are the runtime
 * library's, not the server's transaction-scoped files: they stay open across commit and abort
 * until they are closed or the process ends.  Lines are written with CR LF; reading accepts LF,
 * CR LF and CR.
 */
#include "zarvik.h"

extern "C" {
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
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
 * The permitted directories and their names, read once per call.  The table is named with its
 * schema and the query uses no function or operator, so the caller's search path cannot change
 * what it returns; names are compared here, byte for byte.
 */
constexpr const char *DIRECTORY_QUERY = "SELECT dir, dirname FROM utl_file.utl_file_dir";

/* Links followed from one file name before giving up (the system's own limit is 40). */
constexpr int MAX_LINK_HOPS = 40;

/*
 * Directories are opened one component at a time without following links.  O_PATH needs only
 * search permission on the directory, as a path lookup does; where it is missing the directory
 * must also be readable.
 */
#ifdef O_PATH
constexpr int DIRECTORY_OPEN_FLAGS = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
#else
constexpr int DIRECTORY_OPEN_FLAGS = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
#endif

/* Whatever the mode, a file is opened without following a link and without blocking. */
constexpr int FILE_OPEN_FLAGS = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

/* One row of utl_file.utl_file_dir as the checks use it. */
struct PermittedDir
{
    const char *dir;     /* the row's dir as written */
    const char *dirname; /* its Oracle directory name, or nullptr */
    int dirname_len;
    const char *named;   /* dir in canonical form when it is absolute, else nullptr */
    const char *real;    /* its real location, nullptr when it is not absolute or not found */
};

struct PermittedDirs
{
    PermittedDir *rows;
    int count;
};

/*
 * A directory entry in a checked directory: dirfd is that directory, opened by its real
 * location; name is one component.  exists and st describe the entry itself (not following a
 * link) as it was when checked.
 */
struct FileRef
{
    int dirfd;
    char *name;
    bool exists;
    struct stat st;
};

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
SPIPlanPtr saved_plan = nullptr; /* the directory query, kept for the life of the process */

/*
 * Descriptors and streams a call holds while it works on paths.  An error can leave a call at
 * any point; with_held_files closes what is still held here, on error as on success.
 */
constexpr int MAX_HELD_FDS = 8;
constexpr int MAX_HELD_STREAMS = 2;
int held_fds[MAX_HELD_FDS];
int held_fd_count = 0;
FILE *held_streams[MAX_HELD_STREAMS];
int held_stream_count = 0;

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
    /* ELOOP: a link where O_NOFOLLOW allows none, or a chain too long to follow. */
    bool path_error = err == ENOENT || err == EACCES || err == ENOTDIR || err == ENAMETOOLONG ||
                      err == ELOOP;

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

[[noreturn]] void raise_locality()
{
    ereport(ERROR, (errcode(ERRCODE_RAISE_EXCEPTION), errmsg("%s", INVALID_PATH),
                    errdetail("you cannot access locality"),
                    errhint("locality is not found in utl_file_dir table")));
    pg_unreachable();
}

int hold_fd(int fd)
{
    if (held_fd_count == MAX_HELD_FDS)
    {
        close(fd);
        elog(ERROR, "too many file descriptors held by one UTL_FILE call");
    }
    held_fds[held_fd_count++] = fd;
    return fd;
}

/* Takes fd out of the held set without closing it (a stream or the caller now owns it). */
void forget_fd(int fd)
{
    for (int i = 0; i < held_fd_count; i++)
        if (held_fds[i] == fd)
        {
            held_fds[i] = held_fds[--held_fd_count];
            return;
        }
}

void close_held_fd(int fd)
{
    forget_fd(fd);
    close(fd);
}

void hold_stream(FILE *stream)
{
    if (held_stream_count == MAX_HELD_STREAMS)
    {
        fclose(stream);
        elog(ERROR, "too many streams held by one UTL_FILE call");
    }
    held_streams[held_stream_count++] = stream;
}

void forget_stream(FILE *stream)
{
    for (int i = 0; i < held_stream_count; i++)
        if (held_streams[i] == stream)
        {
            held_streams[i] = held_streams[--held_stream_count];
            return;
        }
}

void release_held()
{
    while (held_stream_count > 0)
        fclose(held_streams[--held_stream_count]);
    while (held_fd_count > 0)
        close(held_fds[--held_fd_count]);
}

/* Runs body; whatever it leaves held, also on error, is closed afterwards. */
template <typename Body>
void with_held_files(Body body)
{
    PG_TRY();
    {
        body();
    }
    PG_CATCH();
    {
        release_held();
        PG_RE_THROW();
    }
    PG_END_TRY();
    release_held();
}

/* Whether path (canonical, absolute) is directory dir itself or lies below it. */
bool lies_in(const char *path, const char *dir)
{
    size_t len = strlen(dir);

    if (len == 1 && dir[0] == '/')
        return true;
    return strncmp(path, dir, len) == 0 && (path[len] == '/' || path[len] == '\0');
}

bool permitted_by_name(const PermittedDirs *dirs, const char *directory)
{
    for (int i = 0; i < dirs->count; i++)
        if (dirs->rows[i].named != nullptr && lies_in(directory, dirs->rows[i].named))
            return true;
    return false;
}

bool permitted_real(const PermittedDirs *dirs, const char *real_directory)
{
    for (int i = 0; i < dirs->count; i++)
        if (dirs->rows[i].real != nullptr && lies_in(real_directory, dirs->rows[i].real))
            return true;
    return false;
}

/*
 * Whether a directory that cannot be resolved (it, or a directory on its way, does not exist)
 * would lie in a permitted directory, so that the file system's error may be reported: its name
 * must lie in one, and the deepest of its ancestors that exists must, by its real location, lie
 * in a permitted directory or above a permitted row that does not exist itself.  Otherwise a
 * link out of a permitted directory would tell what does not exist where it leads.
 */
bool unresolved_permitted(const PermittedDirs *dirs, const char *directory)
{
    if (!permitted_by_name(dirs, directory))
        return false;

    char *prefix = pstrdup(directory);
    char real[PATH_MAX];

    for (;;)
    {
        char *slash = strrchr(prefix, '/');

        if (slash == prefix)
        {
            strcpy(real, "/");
            break;
        }
        *slash = '\0';
        if (realpath(prefix, real) != nullptr)
            break;
    }
    if (permitted_real(dirs, real))
        return true;
    for (int i = 0; i < dirs->count; i++)
        if (dirs->rows[i].named != nullptr && dirs->rows[i].real == nullptr &&
            lies_in(dirs->rows[i].named, real))
            return true;
    return false;
}

char *copy_text_value(HeapTuple tuple, TupleDesc desc, int column, MemoryContext context)
{
    bool isnull;
    Datum value = SPI_getbinval(tuple, desc, column, &isnull);

    if (isnull)
        return nullptr;
    MemoryContext old = MemoryContextSwitchTo(context);
    char *copy = TextDatumGetCString(value);
    MemoryContextSwitchTo(old);
    return copy;
}

/*
 * Reads utl_file.utl_file_dir and resolves each row.  Rows that are not absolute paths permit
 * nothing (a relative one would be taken from the server's working directory, the data
 * directory); a row that is a link to a directory permits that directory.
 */
PermittedDirs load_permitted_dirs()
{
    MemoryContext caller_context = CurrentMemoryContext;
    PermittedDirs dirs = {nullptr, 0};

    if (SPI_connect() < 0)
        elog(ERROR, "SPI_connect failed");

    if (saved_plan == nullptr)
    {
        SPIPlanPtr plan = SPI_prepare(DIRECTORY_QUERY, 0, nullptr);

        if (plan == nullptr || SPI_keepplan(plan) != 0)
            elog(ERROR, "SPI_prepare_failed");
        saved_plan = plan;
    }

    if (SPI_execute_plan(saved_plan, nullptr, nullptr, false, 0) != SPI_OK_SELECT)
        elog(ERROR, "can't execute sql");

    dirs.rows = static_cast<PermittedDir *>(
        MemoryContextAllocZero(caller_context, sizeof(PermittedDir) * (SPI_processed + 1)));
    for (uint64 i = 0; i < SPI_processed; i++)
    {
        HeapTuple tuple = SPI_tuptable->vals[i];
        TupleDesc desc = SPI_tuptable->tupdesc;
        char *dir = copy_text_value(tuple, desc, 1, caller_context);

        if (dir == nullptr)
            continue;
        PermittedDir &row = dirs.rows[dirs.count++];
        row.dir = dir;
        row.dirname = copy_text_value(tuple, desc, 2, caller_context);
        row.dirname_len = row.dirname ? static_cast<int>(strlen(row.dirname)) : 0;
    }
    SPI_finish();

    for (int i = 0; i < dirs.count; i++)
    {
        PermittedDir &row = dirs.rows[i];

        if (row.dir[0] != '/')
            continue;
        char *named = pstrdup(row.dir);
        make_canonical(named);
        row.named = named;

        char real[PATH_MAX];
        if (realpath(named, real) != nullptr)
            row.real = pstrdup(real);
    }
    return dirs;
}

/*
 * location "/" filename in canonical form, by name only; the arguments must be detoasted.  A
 * location equal to a row's dirname stands for that row's dir.
 */
char *get_safe_path(const PermittedDirs *dirs, text *location, text *filename)
{
    int location_len = VARSIZE_ANY_EXHDR(location);
    int filename_len = VARSIZE_ANY_EXHDR(filename);

    if (location_len == 0 || filename_len == 0)
        raise_empty_string();

    const char *location_bytes = VARDATA_ANY(location);
    for (int i = 0; i < dirs->count; i++)
    {
        const PermittedDir &row = dirs->rows[i];

        if (row.dirname != nullptr && row.dirname_len == location_len &&
            memcmp(row.dirname, location_bytes, location_len) == 0)
        {
            location_bytes = row.dir;
            location_len = static_cast<int>(strlen(row.dir));
            break;
        }
    }

    char *path = static_cast<char *>(palloc(location_len + filename_len + 2));

    memcpy(path, location_bytes, location_len);
    path[location_len] = '/';
    memcpy(path + location_len + 1, VARDATA_ANY(filename), filename_len);
    path[location_len + filename_len + 1] = '\0';

    make_canonical(path);
    return path;
}

/*
 * Opens a directory given by its real location, one component at a time, following no link:
 * if a component has been replaced by a link since the location was resolved, the walk fails
 * (ENOTDIR or ELOOP) instead of going where the link points.  Returns a held descriptor, or -1
 * with errno set.
 */
int open_real_directory(const char *real)
{
    int fd = open("/", DIRECTORY_OPEN_FLAGS);
    const char *p = real;

    if (fd < 0)
        return -1;
    hold_fd(fd);
    while (*p == '/')
        p++;
    while (*p != '\0')
    {
        const char *end = strchr(p, '/');
        size_t len = end ? static_cast<size_t>(end - p) : strlen(p);
        char *component = pnstrdup(p, len);
        int next = openat(fd, component, DIRECTORY_OPEN_FLAGS);
        int err = errno;

        pfree(component);
        close_held_fd(fd);
        if (next < 0)
        {
            errno = err;
            return -1;
        }
        fd = hold_fd(next);
        p += len;
        while (*p == '/')
            p++;
    }
    return fd;
}

/* The target (and entry, when given) of a name whose directory does not exist. */
void no_directory(char *name, FileRef *entry, FileRef *target)
{
    target->dirfd = -1;
    target->name = name;
    target->exists = false;
    if (entry != nullptr)
        *entry = *target;
}

/*
 * Checks path (canonical, absolute) and every link it leads through.  entry is the directory
 * entry the path names; target is where its links end (entry itself when it is no link).  Each
 * hop's directory must lie, by its real location, in a permitted directory; the descriptors
 * stay held until the call ends.  A directory that cannot be resolved is reported as the file
 * system's error when unresolved_permitted allows, else as not permitted.  With missing_ok
 * (attributes, which report any failure as "no such file"), a failure of the file system once
 * the permission checks have passed gives a target that does not exist, without a descriptor.
 */
void check_secure_locality(const PermittedDirs *dirs, const char *path, bool missing_ok,
                           FileRef *entry, FileRef *target)
{
    char *current = pstrdup(path);

    for (int hop = 0;; hop++)
    {
        char *slash = strrchr(current, '/');

        if (current[0] != '/' || slash[1] == '\0')
            raise_locality();

        char *parent = slash == current ? pstrdup("/") : pnstrdup(current, slash - current);
        char *name = pstrdup(slash + 1);
        char real[PATH_MAX];

        if (realpath(parent, real) == nullptr)
        {
            int err = errno;

            if (!unresolved_permitted(dirs, parent))
                raise_locality();
            if (missing_ok)
                return no_directory(name, hop == 0 ? entry : nullptr, target);
            errno = err;
            IO_EXCEPTION();
        }
        if (!permitted_real(dirs, real))
            raise_locality();

        int fd = open_real_directory(real);
        if (fd < 0)
        {
            if (missing_ok)
                return no_directory(name, hop == 0 ? entry : nullptr, target);
            IO_EXCEPTION();
        }

        FileRef here;
        here.dirfd = fd;
        here.name = name;
        here.exists = fstatat(fd, name, &here.st, AT_SYMLINK_NOFOLLOW) == 0;
        if (!here.exists && errno != ENOENT)
        {
            if (missing_ok)
                return no_directory(name, hop == 0 ? entry : nullptr, target);
            IO_EXCEPTION();
        }
        if (hop == 0)
            *entry = here;
        if (!here.exists || !S_ISLNK(here.st.st_mode))
        {
            *target = here;
            return;
        }
        char link[PATH_MAX];
        ssize_t len = hop == MAX_LINK_HOPS ? -1 : readlinkat(fd, name, link, sizeof(link) - 1);
        if (len < 0)
        {
            if (hop == MAX_LINK_HOPS)
                errno = ELOOP;
            if (missing_ok)
                return no_directory(name, hop == 0 ? entry : nullptr, target);
            IO_EXCEPTION();
        }
        link[len] = '\0';
        if (hop > 0)
            close_held_fd(fd);

        /* A relative link is taken from the link's own (real) directory. */
        current = link[0] == '/' ? pstrdup(link) : psprintf("%s/%s", real, link);
        make_canonical(current);
    }
}

/* Builds and checks the path of the location and file name in arguments position, position+1. */
void checked_path_from_args(FunctionCallInfo fcinfo, const PermittedDirs *dirs, int position,
                            FileRef *entry, FileRef *target, bool missing_ok = false)
{
    char *path = get_safe_path(dirs, PG_GETARG_TEXT_PP(position), PG_GETARG_TEXT_PP(position + 1));

    check_secure_locality(dirs, path, missing_ok, entry, target);
}

const char *file_type_name(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a directory";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISLNK(mode))
        return "a symbolic link";
    return "of an unknown type";
}

[[noreturn]] void raise_not_regular(const char *name, mode_t mode)
{
    ereport(ERROR, (errcode(ERRCODE_RAISE_EXCEPTION), errmsg("%s", INVALID_OPERATION),
                    errdetail("\"%s\" is %s, not a regular file", name, file_type_name(mode))));
    pg_unreachable();
}

/*
 * Opens the checked file target with open(2) flags; returns a held descriptor of a regular
 * file.  A file known to be of another kind is refused before it is opened, and what was opened
 * is checked again, so a FIFO or device swapped in meanwhile is never read or written (and,
 * opened without blocking, never waited for).
 */
int open_regular_file(const FileRef *target, int flags)
{
    if (target->exists && !S_ISREG(target->st.st_mode))
        raise_not_regular(target->name, target->st.st_mode);

    int fd = openat(target->dirfd, target->name, flags | FILE_OPEN_FLAGS, 0666);
    if (fd < 0)
        IO_EXCEPTION();
    hold_fd(fd);

    struct stat st;
    if (fstat(fd, &st) != 0)
        IO_EXCEPTION();
    if (!S_ISREG(st.st_mode))
        raise_not_regular(target->name, st.st_mode);

    /* Reads and writes of the regular file block as usual. */
    int status = fcntl(fd, F_GETFL);
    if (status < 0 || fcntl(fd, F_SETFL, status & ~O_NONBLOCK) < 0)
        IO_EXCEPTION();
    return fd;
}

/* A held stream over a descriptor from open_regular_file. */
FILE *stream_over(int fd, const char *mode)
{
    FILE *stream = fdopen(fd, mode);

    if (stream == nullptr)
        IO_EXCEPTION();
    forget_fd(fd);
    hold_stream(stream);
    return stream;
}

void check_linesize(int32 size)
{
    if (size < 1 || size > MAX_LINESIZE)
        raise_utl_file(INVALID_MAXLINESIZE, "maxlinesize is out of range");
}

/*
 * The runtime library mode for an open_mode of one byte R, W or A in either case, and the
 * open(2) flags that mode stands for.
 */
const char *stream_mode(text *open_mode, int *flags)
{
    if (VARSIZE_ANY_EXHDR(open_mode) == 1)
    {
        switch (*VARDATA_ANY(open_mode))
        {
            case 'r':
            case 'R':
                *flags = O_RDONLY;
                return "r";
            case 'w':
            case 'W':
                *flags = O_WRONLY | O_CREAT | O_TRUNC;
                return "w";
            case 'a':
            case 'A':
                *flags = O_WRONLY | O_CREAT | O_APPEND;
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
    int flags;
    const char *mode = stream_mode(open_mode, &flags);
    PermittedDirs dirs = load_permitted_dirs();
    int32 handle = 0;

    with_held_files([&] {
        FileRef entry_ref;
        FileRef target;

        check_secure_locality(&dirs, get_safe_path(&dirs, location, filename), false, &entry_ref,
                              &target);

        /* Find the entry before opening: a refused "w" open must not have truncated the file. */
        FileHandle *entry = free_entry();
        if (entry == nullptr)
            ereport(ERROR,
                    (errcode(ERRCODE_PROGRAM_LIMIT_EXCEEDED), errmsg("program limit exceeded"),
                     errdetail("Too much concurent opened files")));

        FILE *stream = stream_over(open_regular_file(&target, flags), mode);

        /* The handle table owns the stream from here on. */
        forget_stream(stream);
        entry->stream = stream;
        entry->max_linesize = max_linesize;
        entry->encoding = encoding;
        entry->handle_id = next_handle_id();
        handle = entry->handle_id;
    });
    PG_RETURN_INT32(handle);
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

/*
 * fremove and frename act on the directory entry named (a link is removed or moved, not its
 * target), but only after the link's target has passed the same check as an open.
 */
void check_removable(const FileRef *entry)
{
    if (entry->exists && !S_ISREG(entry->st.st_mode) && !S_ISLNK(entry->st.st_mode))
        raise_not_regular(entry->name, entry->st.st_mode);
}

ZARVIK_FUNCTION(utl_file_fremove)
{
    UTL_FILE_WINDOWS_GUARD();
    check_not_null(fcinfo, 0);
    check_not_null(fcinfo, 1);

    PermittedDirs dirs = load_permitted_dirs();

    with_held_files([&] {
        FileRef entry;
        FileRef target;

        checked_path_from_args(fcinfo, &dirs, 0, &entry, &target);
        check_removable(&entry);
        if (unlinkat(entry.dirfd, entry.name, 0) != 0)
            IO_EXCEPTION();
    });
    PG_RETURN_VOID();
}

ZARVIK_FUNCTION(utl_file_frename)
{
    UTL_FILE_WINDOWS_GUARD();
    for (int position = 0; position <= 3; position++)
        check_not_null(fcinfo, position);

    bool overwrite = has_arg(fcinfo, 4) && PG_GETARG_BOOL(4);
    PermittedDirs dirs = load_permitted_dirs();

    with_held_files([&] {
        FileRef source;
        FileRef source_target;
        FileRef destination;
        FileRef destination_target;

        checked_path_from_args(fcinfo, &dirs, 0, &source, &source_target);
        checked_path_from_args(fcinfo, &dirs, 2, &destination, &destination_target);

        if (!overwrite && destination.exists)
            raise_utl_file(WRITE_ERROR, "File exists");
        check_removable(&source);
        check_removable(&destination);
        if (renameat(source.dirfd, source.name, destination.dirfd, destination.name) != 0)
            IO_EXCEPTION();
    });
    PG_RETURN_VOID();
}

ZARVIK_FUNCTION(utl_file_fcopy)
{
    UTL_FILE_WINDOWS_GUARD();
    for (int position = 0; position <= 3; position++)
        check_not_null(fcinfo, position);

    int32 start_line = has_arg(fcinfo, 4) ? PG_GETARG_INT32(4) : 1;
    int32 end_line = has_arg(fcinfo, 5) ? PG_GETARG_INT32(5) : PG_INT32_MAX;
    PermittedDirs dirs = load_permitted_dirs();

    with_held_files([&] {
        FileRef entry;
        FileRef source_ref;
        FileRef destination_ref;

        checked_path_from_args(fcinfo, &dirs, 0, &entry, &source_ref);
        checked_path_from_args(fcinfo, &dirs, 2, &entry, &destination_ref);

        if (start_line < 1)
            ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                            errmsg("start_line must be positive (%d passed)", start_line)));
        if (end_line < 1)
            ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                            errmsg("end_line must be positive (%d passed)", end_line)));

        FILE *source = stream_over(open_regular_file(&source_ref, O_RDONLY), "r");

        /* Opening the destination truncates it: a copy onto the source itself would empty it. */
        struct stat source_st;
        if (fstat(fileno(source), &source_st) != 0)
            IO_EXCEPTION();
        if (destination_ref.exists && destination_ref.st.st_dev == source_st.st_dev &&
            destination_ref.st.st_ino == source_st.st_ino)
            raise_utl_file(INVALID_OPERATION, "source and destination are the same file");

        FILE *destination = stream_over(
            open_regular_file(&destination_ref, O_WRONLY | O_CREAT | O_TRUNC), "w");

        errno = copy_text_lines(source, destination, start_line, end_line);
        if (errno != 0)
            IO_EXCEPTION();

        /* The last buffered lines reach the file only here; a failure must not pass as success. */
        forget_stream(destination);
        if (fclose(destination) != 0)
            IO_EXCEPTION();
    });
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

    PermittedDirs dirs = load_permitted_dirs();
    Datum values[3] = {BoolGetDatum(false), (Datum) 0, (Datum) 0};
    bool nulls[3] = {false, true, true};

    with_held_files([&] {
        FileRef entry;
        FileRef target;

        /* The link chain has been followed: target is the file itself (or nothing). */
        checked_path_from_args(fcinfo, &dirs, 0, &entry, &target, true);
        if (target.exists)
        {
            values[0] = BoolGetDatum(true);
            values[1] = Int64GetDatum(static_cast<int64>(target.st.st_size));
            values[2] = Int32GetDatum(FGETATTR_BLOCKSIZE);
            nulls[1] = nulls[2] = false;
        }
    });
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
