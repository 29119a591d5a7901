/*
 * shmmc.h: the bookkeeping of the shared block pool, free of server calls.
 *
 * A table of descriptors tiles one data area.  Requests are rounded up to a series of size
 * classes (each from the third on the sum of the two before it) and placed by exact fit first,
 * then best fit with a split.  Two search trees over the descriptors keep every operation
 * logarithmic in the number of blocks: the free blocks ordered by (size, table index), so that
 * the first block not smaller than a request is the exact fit that comes first in the table or,
 * failing one, the smallest larger block that comes first; and all blocks ordered by address,
 * for freeing by address and for finding a block's neighbours.
 *
 * A pool of the default size (POOL_DESCRIPTORS descriptors) places blocks exactly as the
 * original table scan did: free neighbours are merged only when nothing fits or the table is
 * full, by a pass over its few hundred descriptors that leaves them in address order.  A larger
 * pool merges a freed block with its free neighbours at once, so no pass over the table is ever
 * needed and no operation's cost grows with the pool.  Callers serialise access (the region
 * lock).
 *
 * The server-facing wrappers that raise errors are declared in region.h; test/unit/pool.cpp
 * exercises this part on its own, with ZARVIK_POOL_STANDALONE defined.
 */
#ifndef ZARVIK_SHMMC_H
#define ZARVIK_SHMMC_H

#ifdef ZARVIK_POOL_STANDALONE
#include <cstddef>
#include <cstdint>
typedef size_t Size;
typedef int32_t int32;
typedef uint32_t uint32;
typedef uint64_t uint64;
#endif

/* The region's size at the default setting and the bytes its header may take; the pool manages
 * the rest.  The defaults reproduce the limits of the original fixed-size region. */
constexpr Size SHMEMMSGSZ = 30720;
constexpr Size REGION_HEADER_RESERVE = 64;
constexpr Size DEFAULT_POOL_SIZE = SHMEMMSGSZ - REGION_HEADER_RESERVE;

/* Descriptors of a pool of DEFAULT_POOL_SIZE bytes. */
constexpr int POOL_DESCRIPTORS = 512;
/* A larger pool has one descriptor per this many bytes: its bookkeeping takes 24 of every 80
 * bytes, 30 %, where the default pool's takes 40 %. */
constexpr Size POOL_BYTES_PER_DESCRIPTOR = 80;

constexpr int MAX_SIZE = 17;
constexpr Size a_size[MAX_SIZE] = {32,   64,   96,   160,   256,   416,   672,   1088,  1760,
                                   2848, 4608, 7456, 12064, 19520, 31584, 51104, 82688};

constexpr int32 POOL_NIL = -1;

/* 24 bytes, as the original descriptor (size, address, flag): the default data area is as large
 * as it always was. */
struct block_descriptor
{
    uint32 size_flags;  /* the block's length; POOL_FREE_BIT set for a free block */
    uint32 offset;      /* of the block's first byte from the start of the data area */
    int32 free_left;    /* tree of free blocks; in an unused descriptor free_left links the */
    int32 free_right;   /* unused ones */
    int32 address_left; /* tree of all blocks */
    int32 address_right;
};

constexpr uint32 POOL_FREE_BIT = 0x80000000u;
constexpr uint32 POOL_QUICK_BIT = 0x40000000u; /* on a quick list: free, but not in the tree */

struct pool_header
{
    int32 descriptor_count;    /* descriptors 0 .. count-1 have been used; in the default pool
                                * each of them is a block */
    int32 descriptor_capacity; /* entries of descriptors[] */
    int32 free_root;
    int32 address_root;
    block_descriptor descriptors[1]; /* descriptor_capacity entries; a merging pool's
                                      * pool_extra follows them, then the data area */
};

/* Bytes of each size class a merging pool keeps for reuse before it merges them (at least one
 * block): merging all of them, when nothing else fits, frees about 5,000 blocks at most. */
constexpr Size POOL_QUICK_BYTES = 64 * 1024;

/*
 * Bookkeeping of a pool that merges at once (larger than the default).  A freed block of a size
 * class first goes to its class's quick list (up to POOL_QUICK_BYTES of them), from which the
 * next request of that class takes it without touching the free tree; the lists are merged into
 * the tree when a request finds nothing else.
 */
struct pool_extra
{
    int32 unused_head; /* descriptors given back by merges */
    int32 blocks;      /* descriptors that are blocks */
    uint64 free_bytes; /* free blocks and quick-listed ones */
    int32 quick_head[MAX_SIZE];
    int32 quick_count[MAX_SIZE];
};

/* Descriptors for a pool of length bytes (even, so that the data area stays 16-aligned). */
int pool_descriptor_capacity(Size length);

/* Bytes of pool bookkeeping (header and descriptor table) in front of the data area. */
Size pool_header_size(int descriptor_capacity);

/* Whether a pool of that many descriptors merges freed blocks at once. */
constexpr bool pool_merges_at_once(int descriptor_capacity)
{
    return descriptor_capacity > POOL_DESCRIPTORS;
}

/* The smallest size class not smaller than size; 0 when the request exceeds every class. */
Size size_class(Size size);

/* Makes start .. start + length one pool with one free block spanning its data area. */
pool_header *pool_create(void *start, Size length);

/*
 * Takes size bytes (rounded up to 8) off the end of the data area for good, outside the size
 * classes: for tables larger than any class.  Only valid on a pool that has not served a block
 * yet; null when the data area is too small.
 */
char *pool_carve(pool_header *p, Size size);

/* Block of class r (already rounded), or null: after a search, a merge and a second search in
 * the default pool, after one search in a larger one. */
char *pool_alloc(pool_header *p, Size r);

/* Marks the block at ptr free and fills it with '#'; false when no block starts at ptr.  The
 * freed block's size in *freed when asked. */
bool pool_free(pool_header *p, const void *ptr, Size *freed = nullptr);

/* Merges the blocks a merging pool keeps on its quick lists into its free tree. */
void pool_drain(pool_header *p);

/* Start of the data area. */
char *pool_data_area(pool_header *p);

/* A block's fields. */
inline Size pool_block_size(const block_descriptor &d)
{
    return d.size_flags & ~(POOL_FREE_BIT | POOL_QUICK_BIT);
}
inline bool pool_block_is_free(const block_descriptor &d)
{
    return (d.size_flags & POOL_FREE_BIT) != 0;
}
inline char *pool_block_address(pool_header *p, const block_descriptor &d)
{
    return pool_data_area(p) + d.offset;
}

/* Blocks of the pool (free and used). */
int pool_block_count(const pool_header *p);

/*
 * Bytes in free blocks, and the largest free run (free neighbours counted together, as a merge
 * would make them).  The pool is unchanged.
 */
void pool_usage(const pool_header *p, Size *free_bytes, Size *largest_free);

/*
 * Checks every invariant: the blocks tile the data area in address order, the free tree holds
 * exactly the free blocks in order, a merging pool has no two free neighbours and its counts are
 * right.  For tests; linear in the pool's blocks.
 */
bool pool_consistent(pool_header *p);

#endif /* ZARVIK_SHMMC_H */
