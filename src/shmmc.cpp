/*
 * shmmc.cpp: the block pool inside the shared region.
 *
 * The bookkeeping (shmmc.h) needs nothing from the server: test/unit/pool compiles this file
 * with ZARVIK_POOL_STANDALONE defined.  The wrappers at the end hold this process's view of the
 * region's pool and raise the errors; their callers hold the region lock.
 */
#ifndef ZARVIK_POOL_STANDALONE
#include "region.h"
#else
#include "shmmc.h"
#endif

#include <cstdlib>
#include <cstring>

// Scales the table with the pool, rounding down: 30656 bytes or fewer give 512 descriptors, 61312
// give 1024.
int pool_descriptor_capacity(Size length)
{
    if (length <= DEFAULT_POOL_SIZE)
        return POOL_DESCRIPTORS;
    return static_cast<int>(static_cast<double>(POOL_DESCRIPTORS) * length / DEFAULT_POOL_SIZE);
}

// Counts from offsetof because the struct already declares one descriptor; 512 entries take 16 +
// 512 * 24 = 12304 bytes with 8-byte pointers.
Size pool_header_size(int descriptor_capacity)
{
    return offsetof(pool_header, descriptors) + descriptor_capacity * sizeof(block_descriptor);
}

Size size_class(Size size)
{
    // The table ascends, so the first hit is the smallest class: 0 gives 32, 97 gives 160, 82689
    // gives 0.
    for (Size cls : a_size)
        if (cls >= size)
            return cls;
    return 0;
}

int compare_block_addresses(const void *a, const void *b)
{
    const char *x = static_cast<const block_descriptor *>(a)->address;
    const char *y = static_cast<const block_descriptor *>(b)->address;
    // Compares rather than subtracts, since a pointer difference may not fit in the int qsort
    // expects.
    return x < y ? -1 : (x > y ? 1 : 0);
}

namespace {

/* Merges runs of free neighbours; the kept descriptors end up in address order. */
void coalesce(pool_header *p)
{
    // Splits append their remainder at the end of the table, so only sorting makes table
    // neighbours memory neighbours.
    qsort(p->descriptors, p->descriptor_count, sizeof(block_descriptor), compare_block_addresses);

    int kept = 0;
    for (int i = 0; i < p->descriptor_count; i++)
    {
        block_descriptor &d = p->descriptors[i];
        // No address check is needed: the descriptors tile the area, so adjacent entries touch.
        // Free 32, free 64, used 32 becomes free 96, used 32. As kept never exceeds i, compacting
        // in place overwrites no unread entry.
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
    // The bound exceeds any block because the header is taken out of it, so the first larger free
    // block always qualifies.
    Size best_size = p->size_bound;

    for (int i = 0; i < p->descriptor_count; i++)
    {
        block_descriptor &d = p->descriptors[i];
        if (!d.is_free)
            continue;
        // An exact fit needs no new descriptor and therefore succeeds even when the table is full.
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

    if (best >= 0 && p->descriptor_count < p->descriptor_capacity)
    {
        block_descriptor &b = p->descriptors[best];
        block_descriptor &rest = p->descriptors[p->descriptor_count++];
        // The remainder is computed before b.size is overwritten. The caller gets the front: 256
        // taken from a 1088 block leaves 832 free behind it.
        rest.size = b.size - r;
        rest.address = b.address + r;
        rest.is_free = true;
        b.size = r;
        b.is_free = false;
        return b.address;
    }

    return nullptr;
}

} // namespace

char *pool_data_area(pool_header *p)
{
    return reinterpret_cast<char *>(p) + pool_header_size(p->descriptor_capacity);
}

pool_header *pool_create(void *start, Size length)
{
    auto *p = static_cast<pool_header *>(start);
    // Capacity comes first, because the header size and the data area's start are both derived
    // from it. The length must exceed that header, or the unsigned subtraction below would wrap.
    p->descriptor_capacity = pool_descriptor_capacity(length);
    p->size_bound = length;
    p->descriptors[0].size = length - pool_header_size(p->descriptor_capacity);
    p->descriptors[0].address = pool_data_area(p);
    p->descriptors[0].is_free = true;
    p->descriptor_count = 1;
    return p;
}

char *pool_carve(pool_header *p, Size size)
{
    size = (size + 7) & ~static_cast<Size>(7);
    block_descriptor &d = p->descriptors[0];
    // A single free descriptor means that nothing is in use and the whole area is one run whose
    // end can be cut off.
    if (p->descriptor_count != 1 || !d.is_free || d.size < size)
        return nullptr;
    // Shrinking the descriptor takes the bytes out of the tiling, so no later split or merge can
    // reach them. A request for 100001 bytes removes 100008.
    d.size -= size;
    return d.address + d.size;
}

char *pool_alloc(pool_header *p, Size r)
{
    for (int pass = 0; pass < 2; pass++)
    {
        char *block = place_block(p, r);
        if (block != nullptr)
            return block;
        // Merging can produce a large enough block and also releases descriptors, so the second
        // pass may succeed where the first lacked either.
        coalesce(p);
    }
    return nullptr;
}

bool pool_free(pool_header *p, const void *ptr)
{
    for (int i = 0; i < p->descriptor_count; i++)
    {
        block_descriptor &d = p->descriptors[i];
        // Only the exact start of a block matches; a pointer into its middle, or null, is refused.
        if (d.address == ptr)
        {
            d.is_free = true;
            // The fill covers the whole block, not just the bytes once requested, so the contents
            // are lost as soon as it is freed.
            memset(d.address, '#', d.size);
            return true;
        }
    }
    return false;
}

void pool_usage(const pool_header *p, block_descriptor *scratch, Size *free_bytes,
                Size *largest_free)
{
    int n = p->descriptor_count;
    memcpy(scratch, p->descriptors, n * sizeof(block_descriptor));
    // Sorts the copy, so that runs can be measured without reordering or merging the real table.
    qsort(scratch, n, sizeof(block_descriptor), compare_block_addresses);

    *free_bytes = 0;
    *largest_free = 0;
    Size run = 0;
    for (int i = 0; i < n; i++)
    {
        if (scratch[i].is_free)
        {
            *free_bytes += scratch[i].size;
            run += scratch[i].size;
            // Free 32, free 64, used 32, free 64 gives 160 free bytes but a largest run of 96.
            if (run > *largest_free)
                *largest_free = run;
        }
        else
            run = 0;
    }
}

#ifndef ZARVIK_POOL_STANDALONE

namespace {

/* This process's view of the region's pool, set at the first attach. */
pool_header *pool = nullptr;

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

void pool_initialize(void *start, Size length)
{
    pool = pool_create(start, length);
}

void pool_attach(void *start)
{
    // Descriptors hold absolute addresses, so the region must be mapped at the same address in
    // every process that uses the pool.
    pool = static_cast<pool_header *>(start);
}

void *pool_table_block(Size size)
{
    // Sizes up to 82688 use an ordinary block, whose split ends the time for carving; larger
    // tables must therefore be requested first. Either path can return null.
    if (size_class(size) != 0)
        return alloc_block(size);
    return pool_carve(pool, size);
}

void pool_report_usage(Size *free_bytes, Size *largest_free)
{
    // Sized by the current count, which must not grow before the copy is made; the caller's lock
    // ensures that.
    auto *scratch = static_cast<block_descriptor *>(
        palloc(pool->descriptor_count * sizeof(block_descriptor)));
    pool_usage(pool, scratch, free_bytes, largest_free);
    pfree(scratch);
}

bool pool_request_fits(Size size)
{
    // Tests the class limit only; a request that fits may still find the pool exhausted.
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

// A size beyond every class raises an error, since waiting could never help; a lack of space
// returns null and leaves the choice to the caller.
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

/* Every freed block may let a waiting sender (or anyone short of pool space) go on. */
void ora_sfree(void *ptr)
{
    region_wake(region_space_channel());
    ora_sfree_unused(ptr);
}

// Frees without waking anyone, unlike ora_sfree; an address that starts no block raises an error.
void ora_sfree_unused(void *ptr)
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
    // The terminator counts towards the class: 31 characters fit a 32-byte block, 32 need 64.
    Size n = strlen(str) + 1;
    char *copy = static_cast<char *>(alloc_block(n));
    if (copy == nullptr)
        raise_out_of_memory(static_cast<int>(n));
    memcpy(copy, str, n);
    return copy;
}

char *ora_scstring(const text *str)
{
    // The length comes from the header and excludes it; the value must already be detoasted for
    // these macros to read it. Text carries no terminator, hence the extra byte.
    Size n = VARSIZE_ANY_EXHDR(str);
    char *copy = static_cast<char *>(alloc_block(n + 1));
    if (copy == nullptr)
        raise_out_of_memory(static_cast<int>(n + 1));
    memcpy(copy, VARDATA_ANY(str), n);
    copy[n] = '\0';
    return copy;
}

#endif /* ZARVIK_POOL_STANDALONE */
