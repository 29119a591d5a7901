/*
 * shmmc.h: the bookkeeping of the shared block pool, free of server calls.
 *
 * A table of descriptors tiles one data area.  Requests are rounded up to a series of size
 * classes (each from the third on the sum of the two before it), placed by exact fit first, then
 * best fit with a split; free neighbours are merged only when nothing fits or the table is full,
 * so that freeing stays a plain table scan.  Callers serialise access (the region lock).
 *
 * The server-facing wrappers that raise errors are declared in zarvik.h; test/unit/pool.cpp
 * exercises this part on its own, with ZARVIK_POOL_STANDALONE defined.
 */
#ifndef ZARVIK_SHMMC_H
#define ZARVIK_SHMMC_H

#ifdef ZARVIK_POOL_STANDALONE
#include <cstddef>
#include <cstdint>
typedef size_t Size;
typedef int32_t int32;
#endif

/* The region's size at the default setting and the bytes its header may take; the pool manages
 * the rest.  The defaults reproduce the limits of the original fixed-size region. */
constexpr Size SHMEMMSGSZ = 30720;
constexpr Size REGION_HEADER_RESERVE = 64;
constexpr Size DEFAULT_POOL_SIZE = SHMEMMSGSZ - REGION_HEADER_RESERVE;

/* Descriptors of a pool of DEFAULT_POOL_SIZE bytes; larger pools get proportionally more. */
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
    int32 descriptor_count;    /* descriptors 0 .. count-1 tile the data area */
    int32 descriptor_capacity; /* entries of descriptors[] */
    Size size_bound;           /* the pool's size: larger than any block */
    block_descriptor descriptors[1]; /* descriptor_capacity entries; the data area follows */
};

/* Descriptors for a pool of length bytes. */
int pool_descriptor_capacity(Size length);

/* Bytes of pool bookkeeping (header and descriptor table) in front of the data area. */
Size pool_header_size(int descriptor_capacity);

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

/* Block of class r (already rounded), or null after a search, a merge and a second search. */
char *pool_alloc(pool_header *p, Size r);

/* Marks the block at ptr free and fills it with '#'; false when no descriptor has ptr. */
bool pool_free(pool_header *p, const void *ptr);

/* Start of the data area. */
char *pool_data_area(pool_header *p);

/*
 * Bytes in free blocks, and the largest free run (free neighbours counted together, as a merge
 * would make them).  scratch has room for descriptor_count descriptors; the pool is unchanged.
 */
void pool_usage(const pool_header *p, block_descriptor *scratch, Size *free_bytes,
                Size *largest_free);

/* Orders descriptors by address (qsort comparator). */
int compare_block_addresses(const void *a, const void *b);

#endif /* ZARVIK_SHMMC_H */
