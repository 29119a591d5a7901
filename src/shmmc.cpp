/*
 * shmmc.cpp: the block pool inside the shared region.
 *
 * The bookkeeping (shmmc.h) needs nothing from the server: test/unit/pool compiles this file
 * with ZARVIK_POOL_STANDALONE defined.  The wrappers at the end hold this process's view of the
 * region's pool and raise the errors; their callers hold the region lock (except for the session
 * block caches, which take it themselves when they must).
 */
#ifndef ZARVIK_POOL_STANDALONE
#include "region.h"

extern "C" {
#include "storage/ipc.h"
#include "storage/proc.h"
}
#else
#include "shmmc.h"
#endif

#include <algorithm>
#include <cstring>

int pool_descriptor_capacity(Size length)
{
    if (length <= DEFAULT_POOL_SIZE)
        return POOL_DESCRIPTORS;
    return static_cast<int>(length / POOL_BYTES_PER_DESCRIPTOR) & ~1;
}

Size pool_header_size(int descriptor_capacity)
{
    /* The default pool's data area starts where it always did; a merging pool's at 16 bytes. */
    Size extra = pool_merges_at_once(descriptor_capacity) ? (sizeof(pool_extra) + 15) & ~static_cast<Size>(15) : 0;
    return offsetof(pool_header, descriptors) + descriptor_capacity * sizeof(block_descriptor) + extra;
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

namespace {

/*
 * Both trees are treaps over descriptor indexes: ordered by their key, and heap-ordered by a
 * priority that is a fixed hash of the index, so that their expected depth is logarithmic
 * whatever order blocks come and go in.  Links are indexes, valid in every process.
 */
uint32 priority(int32 i)
{
    uint32 x = static_cast<uint32>(i) * 0x9E3779B1u;
    x ^= x >> 15;
    x *= 0x85EBCA77u;
    x ^= x >> 13;
    return x;
}

/* The tree of free blocks, by (size, index). */
struct by_size
{
    static int32 &root(pool_header *p) { return p->free_root; }
    static int32 &left(pool_header *p, int32 i) { return p->descriptors[i].free_left; }
    static int32 &right(pool_header *p, int32 i) { return p->descriptors[i].free_right; }
    static bool less(const pool_header *p, int32 a, int32 b)
    {
        Size sa = pool_block_size(p->descriptors[a]);
        Size sb = pool_block_size(p->descriptors[b]);
        return sa < sb || (sa == sb && a < b);
    }
};

/* The tree of all blocks, by address. */
struct by_address
{
    static int32 &root(pool_header *p) { return p->address_root; }
    static int32 &left(pool_header *p, int32 i) { return p->descriptors[i].address_left; }
    static int32 &right(pool_header *p, int32 i) { return p->descriptors[i].address_right; }
    static bool less(const pool_header *p, int32 a, int32 b)
    {
        return p->descriptors[a].offset < p->descriptors[b].offset;
    }
};

/* Joins two treaps, every key of a before every key of b. */
template <typename T>
int32 tree_join(pool_header *p, int32 a, int32 b)
{
    if (a == POOL_NIL)
        return b;
    if (b == POOL_NIL)
        return a;
    if (priority(a) > priority(b))
    {
        T::right(p, a) = tree_join<T>(p, T::right(p, a), b);
        return a;
    }
    T::left(p, b) = tree_join<T>(p, a, T::left(p, b));
    return b;
}

/* Splits the treap t into the keys before x (*l) and after it (*r); x is not in t. */
template <typename T>
void tree_split(pool_header *p, int32 t, int32 x, int32 *l, int32 *r)
{
    while (t != POOL_NIL)
    {
        if (T::less(p, t, x))
        {
            *l = t;
            l = &T::right(p, t);
            t = *l;
        }
        else
        {
            *r = t;
            r = &T::left(p, t);
            t = *r;
        }
    }
    *l = POOL_NIL;
    *r = POOL_NIL;
}

template <typename T>
void tree_insert(pool_header *p, int32 x)
{
    int32 *link = &T::root(p);
    while (*link != POOL_NIL && priority(*link) >= priority(x))
        link = T::less(p, x, *link) ? &T::left(p, *link) : &T::right(p, *link);
    tree_split<T>(p, *link, x, &T::left(p, x), &T::right(p, x));
    *link = x;
}

/* Takes x out of its tree; its key must be as it was when it went in. */
template <typename T>
void tree_remove(pool_header *p, int32 x)
{
    int32 *link = &T::root(p);
    while (*link != x && *link != POOL_NIL)
        link = T::less(p, x, *link) ? &T::left(p, *link) : &T::right(p, *link);
    if (*link == x)
        *link = tree_join<T>(p, T::left(p, x), T::right(p, x));
    T::left(p, x) = POOL_NIL;
    T::right(p, x) = POOL_NIL;
}

pool_extra *extra(pool_header *p)
{
    return reinterpret_cast<pool_extra *>(&p->descriptors[p->descriptor_capacity]);
}

const pool_extra *extra(const pool_header *p)
{
    return reinterpret_cast<const pool_extra *>(&p->descriptors[p->descriptor_capacity]);
}

bool merging(const pool_header *p)
{
    return pool_merges_at_once(p->descriptor_capacity);
}

void set_size(block_descriptor &d, Size size, bool is_free)
{
    d.size_flags = static_cast<uint32>(size) | (is_free ? POOL_FREE_BIT : 0);
}

/* A descriptor for a new block, or POOL_NIL when the table is full. */
int32 take_descriptor(pool_header *p)
{
    int32 i = POOL_NIL;
    if (merging(p) && extra(p)->unused_head != POOL_NIL)
    {
        i = extra(p)->unused_head;
        extra(p)->unused_head = p->descriptors[i].free_left;
    }
    else if (p->descriptor_count < p->descriptor_capacity)
        i = p->descriptor_count++;
    else
        return POOL_NIL;

    block_descriptor &d = p->descriptors[i];
    d.free_left = d.free_right = d.address_left = d.address_right = POOL_NIL;
    if (merging(p))
        extra(p)->blocks++;
    return i;
}

/* A merging pool's descriptor that is no block any more. */
void give_back_descriptor(pool_header *p, int32 i)
{
    block_descriptor &d = p->descriptors[i];
    d.size_flags = 0;
    d.free_left = extra(p)->unused_head;
    extra(p)->unused_head = i;
    extra(p)->blocks--;
}

/* The first free block in (size, index) order that is not smaller than r. */
int32 first_fit(pool_header *p, Size r)
{
    int32 best = POOL_NIL;
    for (int32 t = p->free_root; t != POOL_NIL;)
    {
        if (pool_block_size(p->descriptors[t]) >= r)
        {
            best = t;
            t = p->descriptors[t].free_left;
        }
        else
            t = p->descriptors[t].free_right;
    }
    return best;
}

/* The block starting at offset, or POOL_NIL. */
int32 block_at(const pool_header *p, uint32 offset)
{
    for (int32 t = p->address_root; t != POOL_NIL;)
    {
        const block_descriptor &d = p->descriptors[t];
        if (d.offset == offset)
            return t;
        t = offset < d.offset ? d.address_left : d.address_right;
    }
    return POOL_NIL;
}

/* The block just before the block i in address order, or POOL_NIL. */
int32 block_before(const pool_header *p, int32 i)
{
    uint32 offset = p->descriptors[i].offset;
    int32 before = POOL_NIL;
    for (int32 t = p->address_root; t != POOL_NIL;)
    {
        const block_descriptor &d = p->descriptors[t];
        if (d.offset < offset)
        {
            before = t;
            t = d.address_right;
        }
        else
            t = d.address_left;
    }
    return before;
}

/* Builds both trees again over descriptors 0 .. count-1. */
void rebuild_trees(pool_header *p)
{
    p->free_root = POOL_NIL;
    p->address_root = POOL_NIL;
    for (int32 i = 0; i < p->descriptor_count; i++)
    {
        block_descriptor &d = p->descriptors[i];
        d.free_left = d.free_right = d.address_left = d.address_right = POOL_NIL;
        tree_insert<by_address>(p, i);
        if (pool_block_is_free(d))
            tree_insert<by_size>(p, i);
    }
}

/*
 * The default pool's merge: the descriptors sorted by address, runs of free neighbours made one
 * block, the kept descriptors moved down to close the gaps.  At most POOL_DESCRIPTORS entries.
 */
void coalesce(pool_header *p)
{
    block_descriptor *d = p->descriptors;
    std::sort(d, d + p->descriptor_count,
              [](const block_descriptor &a, const block_descriptor &b) { return a.offset < b.offset; });

    int kept = 0;
    for (int i = 0; i < p->descriptor_count; i++)
    {
        if (kept > 0 && pool_block_is_free(d[i]) && pool_block_is_free(d[kept - 1]))
            set_size(d[kept - 1], pool_block_size(d[kept - 1]) + pool_block_size(d[i]), true);
        else
            d[kept++] = d[i];
    }
    p->descriptor_count = kept;
    rebuild_trees(p);
}

/* One search: exact fit, else split the smallest larger block; null when nothing is large
 * enough or the table has no descriptor left for the split. */
char *place_block(pool_header *p, Size r)
{
    int32 b = first_fit(p, r);
    if (b == POOL_NIL)
        return nullptr;

    Size size = pool_block_size(p->descriptors[b]);
    if (size != r)
    {
        int32 rest = take_descriptor(p);
        if (rest == POOL_NIL)
            return nullptr;
        block_descriptor &tail = p->descriptors[rest];
        tail.offset = p->descriptors[b].offset + static_cast<uint32>(r);
        set_size(tail, size - r, true);
        tree_insert<by_address>(p, rest);
        tree_insert<by_size>(p, rest);
    }
    /* b's key in the free tree is its old size: out before the size changes. */
    tree_remove<by_size>(p, b);
    set_size(p->descriptors[b], r, false);
    if (merging(p))
        extra(p)->free_bytes -= r;
    return pool_data_area(p) + p->descriptors[b].offset;
}

/* The index of a size class, or -1 for another size. */
int class_index(Size size)
{
    for (int k = 0; k < MAX_SIZE; k++)
        if (a_size[k] == size)
            return k;
    return -1;
}

char *quick_pop(pool_header *p, Size r)
{
    int k = class_index(r);
    pool_extra *x = extra(p);
    if (k < 0 || x->quick_head[k] == POOL_NIL)
        return nullptr;
    int32 i = x->quick_head[k];
    block_descriptor &d = p->descriptors[i];
    x->quick_head[k] = d.free_left;
    x->quick_count[k]--;
    d.free_left = POOL_NIL;
    set_size(d, r, false);
    x->free_bytes -= r;
    return pool_data_area(p) + d.offset;
}

bool quick_push(pool_header *p, int32 i)
{
    block_descriptor &d = p->descriptors[i];
    int k = class_index(pool_block_size(d));
    pool_extra *x = extra(p);
    if (k < 0 || static_cast<Size>(x->quick_count[k]) * a_size[k] >= POOL_QUICK_BYTES)
        return false;
    d.size_flags |= POOL_QUICK_BIT;
    d.free_left = x->quick_head[k];
    x->quick_head[k] = i;
    x->quick_count[k]++;
    x->free_bytes += pool_block_size(d);
    return true;
}

void release_block(pool_header *p, int32 i);

/* Every quick-listed block into the free tree, merged with its neighbours. */
bool drain_quick_lists(pool_header *p)
{
    bool any = false;
    pool_extra *x = extra(p);
    for (int k = 0; k < MAX_SIZE; k++)
    {
        while (x->quick_head[k] != POOL_NIL)
        {
            int32 i = x->quick_head[k];
            block_descriptor &d = p->descriptors[i];
            x->quick_head[k] = d.free_left;
            d.free_left = POOL_NIL;
            d.size_flags &= ~POOL_QUICK_BIT;
            x->free_bytes -= pool_block_size(d);
            release_block(p, i);
            any = true;
        }
        x->quick_count[k] = 0;
    }
    return any;
}

/* Makes the used block i free: merged with free neighbours in a merging pool. */
void release_block(pool_header *p, int32 i)
{
    block_descriptor *d = &p->descriptors[i];
    Size size = pool_block_size(*d);
    if (merging(p))
    {
        extra(p)->free_bytes += size;
        int32 next = block_at(p, d->offset + static_cast<uint32>(size));
        if (next != POOL_NIL && pool_block_is_free(p->descriptors[next]))
        {
            tree_remove<by_size>(p, next);
            tree_remove<by_address>(p, next);
            size += pool_block_size(p->descriptors[next]);
            give_back_descriptor(p, next);
        }
        int32 before = block_before(p, i);
        if (before != POOL_NIL && pool_block_is_free(p->descriptors[before]))
        {
            tree_remove<by_size>(p, before);
            tree_remove<by_address>(p, i);
            size += pool_block_size(p->descriptors[before]);
            give_back_descriptor(p, i);
            i = before;
            d = &p->descriptors[i];
        }
    }
    set_size(*d, size, true);
    tree_insert<by_size>(p, i);
}

} // namespace

char *pool_data_area(pool_header *p)
{
    return reinterpret_cast<char *>(p) + pool_header_size(p->descriptor_capacity);
}

pool_header *pool_create(void *start, Size length)
{
    auto *p = static_cast<pool_header *>(start);
    p->descriptor_capacity = pool_descriptor_capacity(length);
    p->descriptor_count = 0;
    p->free_root = POOL_NIL;
    p->address_root = POOL_NIL;
    Size data = length - pool_header_size(p->descriptor_capacity);
    if (merging(p))
    {
        extra(p)->unused_head = POOL_NIL;
        extra(p)->blocks = 0;
        extra(p)->free_bytes = data;
        for (int k = 0; k < MAX_SIZE; k++)
        {
            extra(p)->quick_head[k] = POOL_NIL;
            extra(p)->quick_count[k] = 0;
        }
    }

    int32 first = take_descriptor(p);
    p->descriptors[first].offset = 0;
    set_size(p->descriptors[first], data, true);
    tree_insert<by_address>(p, first);
    tree_insert<by_size>(p, first);
    return p;
}

char *pool_carve(pool_header *p, Size size)
{
    size = (size + 7) & ~static_cast<Size>(7);
    block_descriptor &d = p->descriptors[0];
    if (pool_block_count(p) != 1 || !pool_block_is_free(d) || pool_block_size(d) <= size)
        return nullptr;
    tree_remove<by_size>(p, 0);
    set_size(d, pool_block_size(d) - size, true);
    tree_insert<by_size>(p, 0);
    if (merging(p))
        extra(p)->free_bytes -= size;
    return pool_data_area(p) + d.offset + pool_block_size(d);
}

char *pool_alloc(pool_header *p, Size r)
{
    if (merging(p))
    {
        char *quick = quick_pop(p, r);
        if (quick != nullptr)
            return quick;
        char *block = place_block(p, r);
        if (block == nullptr && drain_quick_lists(p))
            block = place_block(p, r);
        return block;
    }
    char *block = place_block(p, r);
    if (block != nullptr)
        return block;
    coalesce(p);
    return place_block(p, r);
}

bool pool_free(pool_header *p, const void *ptr, Size *freed)
{
    const char *data = pool_data_area(p);
    const char *at = static_cast<const char *>(ptr);
    if (at < data || static_cast<Size>(at - data) >= POOL_FREE_BIT)
        return false;
    int32 i = block_at(p, static_cast<uint32>(at - data));
    if (i == POOL_NIL)
        return false;

    block_descriptor &d = p->descriptors[i];
    Size size = pool_block_size(d);
    if (freed != nullptr)
        *freed = size;
    memset(pool_data_area(p) + d.offset, '#', size);
    /* A double free finds the same block again and changes nothing. */
    if (pool_block_is_free(d) || (d.size_flags & POOL_QUICK_BIT) != 0)
        return true;
    if (merging(p) && quick_push(p, i))
        return true;
    release_block(p, i);
    return true;
}

void pool_drain(pool_header *p)
{
    if (merging(p))
        (void) drain_quick_lists(p);
}

int pool_block_count(const pool_header *p)
{
    return merging(p) ? extra(p)->blocks : p->descriptor_count;
}

namespace {

/* In-order walk of the address tree: free bytes and the longest run of free blocks. */
struct usage_walk
{
    const pool_header *p;
    Size free_bytes;
    Size run;
    Size largest;

    void visit(int32 t)
    {
        while (t != POOL_NIL)
        {
            const block_descriptor &d = p->descriptors[t];
            visit(d.address_left);
            if (pool_block_is_free(d))
            {
                free_bytes += pool_block_size(d);
                run += pool_block_size(d);
                largest = std::max(largest, run);
            }
            else
                run = 0;
            t = d.address_right;
        }
    }
};

} // namespace

void pool_usage(const pool_header *p, Size *free_bytes, Size *largest_free)
{
    if (merging(p))
    {
        /* No free neighbours: the largest run is the largest free block, the free tree's last. */
        *free_bytes = extra(p)->free_bytes;
        *largest_free = 0;
        for (int32 t = p->free_root; t != POOL_NIL; t = p->descriptors[t].free_right)
            *largest_free = pool_block_size(p->descriptors[t]);
        return;
    }
    usage_walk walk = {p, 0, 0, 0};
    walk.visit(p->address_root);
    *free_bytes = walk.free_bytes;
    *largest_free = walk.largest;
}

namespace {

struct consistency_walk
{
    pool_header *p;
    uint32 expected_offset;
    int32 previous;
    int blocks;
    Size free_bytes;
    bool ok;

    void visit_address(int32 t, int depth)
    {
        while (t != POOL_NIL && ok)
        {
            if (depth > 4000)
            {
                ok = false;
                return;
            }
            const block_descriptor &d = p->descriptors[t];
            visit_address(d.address_left, depth + 1);
            if (d.offset != expected_offset || pool_block_size(d) == 0)
                ok = false;
            if (merging(p) && previous != POOL_NIL && pool_block_is_free(d) &&
                pool_block_is_free(p->descriptors[previous]))
                ok = false;
            expected_offset += static_cast<uint32>(pool_block_size(d));
            if (pool_block_is_free(d))
                free_bytes += pool_block_size(d);
            previous = t;
            blocks++;
            t = d.address_right;
            depth++;
        }
    }

    int free_seen;
    int32 free_previous;
    void visit_free(int32 t, int depth)
    {
        while (t != POOL_NIL && ok)
        {
            if (depth > 4000)
            {
                ok = false;
                return;
            }
            const block_descriptor &d = p->descriptors[t];
            visit_free(d.free_left, depth + 1);
            if (!pool_block_is_free(d) || (free_previous != POOL_NIL && !by_size::less(p, free_previous, t)))
                ok = false;
            free_previous = t;
            free_seen++;
            t = d.free_right;
            depth++;
        }
    }
};

} // namespace

bool pool_consistent(pool_header *p)
{
    consistency_walk w = {p, 0, POOL_NIL, 0, 0, true, 0, POOL_NIL};
    w.visit_address(p->address_root, 0);
    w.visit_free(p->free_root, 0);
    int free_blocks = 0;
    for (int32 i = 0; i < p->descriptor_count; i++)
        if (pool_block_is_free(p->descriptors[i]))
            free_blocks++;
    if (free_blocks != w.free_seen || w.blocks != pool_block_count(p))
        return false;
    if (merging(p))
    {
        Size quick = 0;
        for (int k = 0; k < MAX_SIZE; k++)
        {
            int n = 0;
            for (int32 i = extra(p)->quick_head[k]; i != POOL_NIL; i = p->descriptors[i].free_left, n++)
                quick += pool_block_size(p->descriptors[i]);
            if (n != extra(p)->quick_count[k])
                return false;
        }
        if (w.free_bytes + quick != extra(p)->free_bytes)
            return false;
    }
    return w.ok;
}

#ifndef ZARVIK_POOL_STANDALONE

namespace {

/* What a full region asks of its users and of the administrator. */
constexpr const char *POOL_EXHAUSTED_HINT =
    "Receive or purge queued messages, remove alerts nobody waits for, or raise "
    "zarvik.shared_memory_size (read at server start, with zarvik in shared_preload_libraries).";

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
             errhint("%s", POOL_EXHAUSTED_HINT)));
}

/* ---- Session block caches ---- */

/* Blocks of a chain: what a refill brings and a full cache hands on.  A cache holding more than
 * two chains hands one on; the depot keeps at most DEPOT_CHAINS per class, the rest goes back to
 * the pool. */
constexpr int32 CHAIN = 32;
constexpr int32 CACHE_LIMIT = 2 * CHAIN;
constexpr int32 DEPOT_CHAINS = 32;

block_cache *own_cache = nullptr;

char *&next_of(char *block)
{
    return reinterpret_cast<char **>(block)[0];
}

char *&next_chain_of(char *block)
{
    return reinterpret_cast<char **>(block)[1];
}

block_cache &depot()
{
    return region_block_caches()[BLOCK_CACHE_SLOTS];
}

/* The cache index of a size, or -1. */
int cached_class(Size size)
{
    Size r = size_class(size);
    for (int c = 0; c < BLOCK_CACHE_CLASSES; c++)
        if (a_size[c] == r)
            return c;
    return -1;
}

/* Frees a chain of cached blocks into the pool; the region lock is held. */
void free_chain(char *chain)
{
    while (chain != nullptr)
    {
        char *next = next_of(chain);
        ora_sfree(chain);
        chain = next;
    }
}

/* Takes all of a cache's lists for the caller to free. */
void detach(block_cache &bc, char **lists)
{
    SpinLockAcquire(&bc.mutex);
    for (int c = 0; c < BLOCK_CACHE_CLASSES; c++)
    {
        lists[c] = bc.head[c];
        bc.head[c] = nullptr;
        bc.count[c] = 0;
    }
    SpinLockRelease(&bc.mutex);
}

/* Empties every session's cache and the depot into the pool; the region lock is held.  Bounded
 * by the caches' size, not the pool's. */
void drain_caches()
{
    block_cache *caches = region_block_caches();
    char *lists[BLOCK_CACHE_CLASSES];
    for (int i = 0; i < BLOCK_CACHE_SLOTS; i++)
    {
        detach(caches[i], lists);
        for (char *list : lists)
            free_chain(list);
    }
    detach(depot(), lists);
    for (char *chains : lists)
        while (chains != nullptr)
        {
            char *next = next_chain_of(chains);
            free_chain(chains);
            chains = next;
        }
}

/* At exit this session's cache goes back; when the lock cannot be had soon, the blocks stay for
 * the next session of the slot or for an allocation that empties every cache. */
void give_back_at_exit(int, Datum)
{
    HOLD_INTERRUPTS();
    if (region_lock_acquire(2.0))
    {
        char *lists[BLOCK_CACHE_CLASSES];
        detach(*own_cache, lists);
        for (char *list : lists)
            free_chain(list);
        region_lock_release();
    }
    RESUME_INTERRUPTS();
}

block_cache &my_cache()
{
    if (own_cache == nullptr)
    {
        int number = static_cast<int>(MyProc - ProcGlobal->allProcs);
        own_cache = &region_block_caches()[number % BLOCK_CACHE_SLOTS];
        before_shmem_exit(give_back_at_exit, 0);
    }
    return *own_cache;
}

/* The first entry of list c of a cache (a block, or in the depot a chain), or null. */
char *pop_first(block_cache &bc, int c, char *&(*link)(char *))
{
    SpinLockAcquire(&bc.mutex);
    char *first = bc.head[c];
    if (first != nullptr)
    {
        bc.head[c] = link(first);
        bc.count[c]--;
    }
    SpinLockRelease(&bc.mutex);
    return first;
}

/* Hands a chain of CHAIN blocks to the depot; false when it is full. */
bool depot_give(int c, char *chain)
{
    block_cache &d = depot();
    bool kept = false;
    SpinLockAcquire(&d.mutex);
    if (d.count[c] < DEPOT_CHAINS)
    {
        next_chain_of(chain) = d.head[c];
        d.head[c] = chain;
        d.count[c]++;
        kept = true;
    }
    SpinLockRelease(&d.mutex);
    return kept;
}

/* A chain of up to CHAIN fresh blocks of class c from the pool, and its length. */
char *pool_chain(int c, int32 *length)
{
    char *chain = nullptr;
    *length = 0;
    if (!region_lock_acquire(-1))
        return nullptr;
    for (; *length < CHAIN; (*length)++)
    {
        char *b = pool_alloc(pool, a_size[c]);
        if (b == nullptr)
            break;
        next_of(b) = chain;
        chain = b;
    }
    region_lock_release();
    return chain;
}

} // namespace

bool block_cache_enabled()
{
    return pool != nullptr && pool_merges_at_once(pool->descriptor_capacity);
}

void *block_cache_take(Size size)
{
    int c = cached_class(size);
    if (c < 0 || !block_cache_enabled())
        return nullptr;
    block_cache &bc = my_cache();

    char *block = pop_first(bc, c, next_of);
    if (block != nullptr)
        return block;

    /* Refill, from the depot if it can, else from the pool: one step serves CHAIN requests. */
    int32 length = CHAIN;
    char *chain = pop_first(depot(), c, next_chain_of);
    if (chain == nullptr)
        chain = pool_chain(c, &length);
    if (chain == nullptr)
        return nullptr;

    block = chain;
    if (length > 1)
    {
        SpinLockAcquire(&bc.mutex);
        /* The cache is empty unless a session sharing the slot filled it meanwhile. */
        char *tail = next_of(chain);
        if (bc.head[c] != nullptr)
            while (next_of(tail) != nullptr)
                tail = next_of(tail);
        char *rest = next_of(chain);
        if (bc.head[c] != nullptr)
            next_of(tail) = bc.head[c];
        bc.head[c] = rest;
        bc.count[c] += length - 1;
        SpinLockRelease(&bc.mutex);
    }
    return block;
}

bool block_cache_give(void *ptr, Size size)
{
    int c = cached_class(size);
    if (c < 0 || !block_cache_enabled())
        return false;
    block_cache &bc = my_cache();
    auto *block = static_cast<char *>(ptr);

    char *surplus = nullptr;
    SpinLockAcquire(&bc.mutex);
    bool first = bc.head[c] == nullptr;
    next_of(block) = bc.head[c];
    bc.head[c] = block;
    if (++bc.count[c] > CACHE_LIMIT)
    {
        /* The newest CHAIN blocks go on. */
        surplus = bc.head[c];
        char *last = surplus;
        for (int32 i = 1; i < CHAIN; i++)
            last = next_of(last);
        bc.head[c] = next_of(last);
        next_of(last) = nullptr;
        bc.count[c] -= CHAIN;
    }
    SpinLockRelease(&bc.mutex);

    /*
     * A session waiting for space empties every cache at its next attempt: a block that arrives in
     * an empty cache wakes it (one that arrives in a cache holding blocks finds the wake sent).
     */
    if (first)
        region_wake(region_space_channel());
    if (surplus != nullptr && !depot_give(c, surplus))
    {
        (void) region_lock_acquire(-1);
        free_chain(surplus);
        region_lock_release();
    }
    return true;
}

Size block_cache_bytes()
{
    if (!block_cache_enabled())
        return 0;
    Size bytes = 0;
    block_cache *caches = region_block_caches();
    for (int i = 0; i < BLOCK_CACHE_SLOTS; i++)
        for (int c = 0; c < BLOCK_CACHE_CLASSES; c++)
            bytes += static_cast<Size>(caches[i].count[c]) * a_size[c];
    for (int c = 0; c < BLOCK_CACHE_CLASSES; c++)
        bytes += static_cast<Size>(depot().count[c]) * CHAIN * a_size[c];
    return bytes;
}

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
    pool_usage(pool, free_bytes, largest_free);
    *free_bytes += block_cache_bytes();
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

void *alloc_block(Size size)
{
    Size r = align_size(size);
    char *block = pool_alloc(pool, r);
    if (block == nullptr && block_cache_bytes() > 0)
    {
        drain_caches();
        block = pool_alloc(pool, r);
    }
    return block;
}

void raise_pool_exhausted(Size size)
{
    ereport(ERROR,
            (errcode(ERRCODE_OUT_OF_MEMORY),
             errmsg("out of memory"),
             errdetail("Failed while allocation block %lu bytes in shared memory.",
                       static_cast<unsigned long>(size)),
             errhint("%s", POOL_EXHAUSTED_HINT)));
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
