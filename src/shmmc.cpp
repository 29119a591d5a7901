/*
 * shmmc.cpp: the block pool inside the shared region.
 *
 * A fixed table of descriptors tiles one data area.  Requests are rounded up to a series of
 * size classes (each from the third on the sum of the two before it), placed by exact fit
 * first, then best fit with a split; free neighbours are merged only when nothing fits or the
 * table is full, so that freeing stays a plain table scan.  The caller holds the region lock.
 *
 * The bookkeeping needs nothing from the server, so test/unit/pool compiles this file on its
 * own with ZARVIK_POOL_STANDALONE defined; only the wrappers at the end raise errors.
 */
#ifndef ZARVIK_POOL_STANDALONE
#include "zarvik.h"
#endif

namespace {

constexpr int POOL_DESCRIPTORS = 512;
constexpr int MAX_SIZE = 17;
constexpr Size a_size[MAX_SIZE] = {32,   64,   96,   160,   256,   416,   672,   1088,  1760,
                                   2848, 4608, 7456, 12064, 19520, 31584, 51104, 82688};

struct block_descriptor
{
    Size size;
    char *address;
    bool is_free;
};

struct pool_header
{
    int32 descriptor_count; /* descriptors 0 .. count-1 tile the data area */
    Size size_bound;        /* the pool's size: larger than any block */
    block_descriptor descriptors[POOL_DESCRIPTORS];
    /* the data area follows */
};

/* Process-local view of the pool, cached at the first attach. */
pool_header *pool = nullptr;
Size local_size_bound = 0;

/* The smallest size class not smaller than size; 0 when the request exceeds every class. */
Size size_class(Size size)
{
    for (Size cls : a_size)
        if (cls >= size)
            return cls;
    return 0;
}

int compare_block_addresses(const void *a, const void *b)
{
    const char *x = static_cast<const block_descriptor *>(a)->address;
    const char *y = static_cast<const block_descriptor *>(b)->address;
    return x < y ? -1 : (x > y ? 1 : 0);
}

/* Merges runs of free neighbours; the kept descriptors end up in address order. */
void coalesce(pool_header *p)
{
    qsort(p->descriptors, p->descriptor_count, sizeof(block_descriptor), compare_block_addresses);

    int kept = 0;
    for (int i = 0; i < p->descriptor_count; i++)
    {
        block_descriptor &d = p->descriptors[i];
        if (kept > 0 && d.is_free && p->descriptors[kept - 1].is_free)
            p->descriptors[kept - 1].size += d.size;
        else
            p->descriptors[kept++] = d;
    }
    p->descriptor_count = kept;
}

/* One search: exact fit (first in table order), else split the smallest larger block;
 * null when nothing is large enough or the table has no descriptor left for the split. */
char *place_block(pool_header *p, Size r)
{
    int best = -1;
    Size best_size = local_size_bound;

    for (int i = 0; i < p->descriptor_count; i++)
    {
        block_descriptor &d = p->descriptors[i];
        if (!d.is_free)
            continue;
        if (d.size == r)
        {
            d.is_free = false;
            return d.address;
        }
        if (d.size > r && d.size < best_size)
        {
            best = i;
            best_size = d.size;
        }
    }

    if (best >= 0 && p->descriptor_count < POOL_DESCRIPTORS)
    {
        block_descriptor &b = p->descriptors[best];
        block_descriptor &rest = p->descriptors[p->descriptor_count++];
        rest.size = b.size - r;
        rest.address = b.address + r;
        rest.is_free = true;
        b.size = r;
        b.is_free = false;
        return b.address;
    }

    return nullptr;
}

/* Block of class r (already rounded), or null after a search, a merge and a second search. */
char *pool_alloc(pool_header *p, Size r)
{
    for (int pass = 0; pass < 2; pass++)
    {
        char *block = place_block(p, r);
        if (block != nullptr)
            return block;
        coalesce(p);
    }
    return nullptr;
}

/* Marks the block at ptr free and fills it with '#'; false when no descriptor has ptr. */
bool pool_free(pool_header *p, const void *ptr)
{
    for (int i = 0; i < p->descriptor_count; i++)
    {
        block_descriptor &d = p->descriptors[i];
        if (d.address == ptr)
        {
            d.is_free = true;
            memset(d.address, '#', d.size);
            return true;
        }
    }
    return false;
}

char *data_area(void *start)
{
    return static_cast<char *>(start) + sizeof(pool_header);
}

} // namespace

void pool_initialize(void *start, Size length)
{
    pool = static_cast<pool_header *>(start);
    pool->size_bound = length;
    pool->descriptors[0].size = length - sizeof(pool_header);
    pool->descriptors[0].address = data_area(start);
    pool->descriptors[0].is_free = true;
    pool->descriptor_count = 1;
    local_size_bound = length;
}

void pool_attach(void *start, Size length)
{
    if (pool != nullptr)
        return;
    pool = static_cast<pool_header *>(start);
    local_size_bound = length;
    pool->size_bound = length;
}

#ifndef ZARVIK_POOL_STANDALONE

namespace {

Size align_size(Size size)
{
    Size r = size_class(size);
    if (r == 0)
        raise_request_too_large(size);
    return r;
}

void raise_out_of_memory(int n)
{
    ereport(ERROR,
            (errcode(ERRCODE_OUT_OF_MEMORY),
             errmsg("out of memory"),
             errdetail("Failed while allocation block %d bytes in shared memory.", n),
             errhint("Increase SHMEMMSGSZ and recompile package.")));
}

} // namespace

bool pool_request_fits(Size size)
{
    return size_class(size) != 0;
}

void raise_request_too_large(Size size)
{
    ereport(ERROR,
            (errcode(ERRCODE_OUT_OF_MEMORY),
             errmsg("too much large memory block request"),
             errdetail("Failed while allocation block %lu bytes in shared memory.",
                       static_cast<unsigned long>(size)),
             errhint("Increase MAX_SIZE constant, fill table a_size and recompile package.")));
    pg_unreachable();
}

void *alloc_block(Size size)
{
    Size r = align_size(size);
    return pool_alloc(pool, r);
}

void raise_pool_exhausted(Size size)
{
    ereport(ERROR,
            (errcode(ERRCODE_OUT_OF_MEMORY),
             errmsg("out of memory"),
             errdetail("Failed while allocation block %lu bytes in shared memory.",
                       static_cast<unsigned long>(size)),
             errhint("Increase SHMEMMSGSZ and recompile package.")));
    pg_unreachable();
}

void *salloc(Size size)
{
    void *block = alloc_block(size);
    if (block == nullptr)
        raise_pool_exhausted(size);
    return block;
}

void ora_sfree(void *ptr)
{
    if (!pool_free(pool, ptr))
        ereport(ERROR,
                (errcode(ERRCODE_INTERNAL_ERROR),
                 errmsg("corrupted pointer"),
                 errdetail("Failed while reallocating memory block in shared memory."),
                 errhint("Report this bug to autors.")));
}

char *ora_sstrcpy(const char *str)
{
    Size n = strlen(str) + 1;
    char *copy = static_cast<char *>(alloc_block(n));
    if (copy == nullptr)
        raise_out_of_memory(static_cast<int>(n));
    memcpy(copy, str, n);
    return copy;
}

char *ora_scstring(const text *str)
{
    Size n = VARSIZE_ANY_EXHDR(str);
    char *copy = static_cast<char *>(alloc_block(n + 1));
    if (copy == nullptr)
        raise_out_of_memory(static_cast<int>(n + 1));
    memcpy(copy, VARDATA_ANY(str), n);
    copy[n] = '\0';
    return copy;
}

#endif /* ZARVIK_POOL_STANDALONE */
