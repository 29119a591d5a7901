/*
 * Bookkeeping of the shared block pool, exercised without a server: size classes, exact fit
 * before best fit, splitting, coalescing only when nothing fits or the table is full, the '#'
 * fill of freed blocks, and exhaustion.  Built and run by test/unit/pool.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shmmc.h"

namespace {

int failures = 0;

#define CHECK(cond)                                                                                 \
    do                                                                                              \
    {                                                                                               \
        if (!(cond))                                                                                \
        {                                                                                           \
            printf("%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond);                       \
            failures++;                                                                             \
        }                                                                                           \
    } while (0)

/* The pool's share of a region of the default size. */
constexpr Size POOL_BYTES = DEFAULT_POOL_SIZE;
alignas(16) char region[POOL_BYTES];
pool_header *pool = nullptr;

char *fresh_pool()
{
    memset(region, 0, sizeof(region));
    pool = pool_create(region, POOL_BYTES);
    return pool_data_area(pool);
}

char *alloc(Size request)
{
    Size r = size_class(request);
    return r == 0 ? nullptr : pool_alloc(pool, r);
}

/* The descriptors tile the data area exactly, whatever their order. */
bool tiles_data_area()
{
    static block_descriptor copy[POOL_DESCRIPTORS];
    int n = pool->descriptor_count;
    memcpy(copy, pool->descriptors, n * sizeof(block_descriptor));
    qsort(copy, n, sizeof(block_descriptor), compare_block_addresses);
    char *at = pool_data_area(pool);
    for (int i = 0; i < n; i++)
    {
        if (copy[i].address != at || copy[i].size == 0)
            return false;
        at += copy[i].size;
    }
    return at == region + POOL_BYTES;
}

Size free_bytes()
{
    Size total = 0;
    for (int i = 0; i < pool->descriptor_count; i++)
        if (pool->descriptors[i].is_free)
            total += pool->descriptors[i].size;
    return total;
}

void size_classes()
{
    struct
    {
        Size request, expected;
    } cases[] = {{0, 32}, {1, 32}, {32, 32}, {33, 64}, {96, 96}, {97, 160}, {7456, 7456},
                 {7457, 12064}, {82688, 82688}, {82689, 0}};
    for (auto &c : cases)
        CHECK(size_class(c.request) == c.expected);
}

void exact_fit_before_best_fit()
{
    char *start = fresh_pool();
    char *a = alloc(64);
    char *b = alloc(100);
    CHECK(a == start && b == start + 64);
    CHECK(pool->descriptor_count == 3);

    /* The freed block is filled with '#' and handed out again for its own class. */
    memset(a, 'a', 64);
    CHECK(pool_free(pool, a));
    bool filled = true;
    for (int i = 0; i < 64; i++)
        filled = filled && a[i] == '#';
    CHECK(filled);
    CHECK(alloc(40) == a);
    CHECK(pool->descriptor_count == 3);

    /* Among larger free blocks the smallest is split. */
    char *c = alloc(1000); /* 1088 */
    char *d = alloc(32);
    CHECK(pool_free(pool, c));
    char *e = alloc(200); /* 256 from the 1088 hole, not from the tail */
    CHECK(e == c);
    CHECK(d != nullptr && tiles_data_area());
}

void coalescing()
{
    char *start = fresh_pool();
    char *a = alloc(32);
    char *b = alloc(64);
    char *guard = alloc(32);
    CHECK(a == start && b == start + 32 && guard == start + 96);

    /* Use up the tail, keeping one 160-byte block at its end, while nothing else is free. */
    Size rest = free_bytes() - 160;
    char *filler[64];
    int fillers = 0;
    for (int i = MAX_SIZE - 1; i >= 0 && rest > 0; i--)
        while (a_size[i] <= rest)
        {
            filler[fillers++] = alloc(a_size[i]);
            rest -= a_size[i];
        }
    /* The data area is not a multiple of 32: a slack of 16 bytes stays free at its end. */
    Size slack = rest;
    char *last = alloc(160);
    CHECK(slack == 16 && free_bytes() == slack && last != nullptr);
    for (int i = 0; i < fillers; i++)
        CHECK(filler[i] != nullptr);

    /* Free 32 + 64 side by side and the 160 block: a 96 request splits the 160 block and
     * leaves the neighbours apart. */
    CHECK(pool_free(pool, a) && pool_free(pool, b) && pool_free(pool, last));
    int count = pool->descriptor_count;
    CHECK(alloc(96) == last);
    CHECK(pool->descriptor_count == count + 1);

    /* Now nothing free is 96 bytes or more (32, 64, 64, slack): merging gives 32 + 64 and
     * 64 + slack. */
    CHECK(alloc(96) == a);
    CHECK(free_bytes() == 64 + slack);
    CHECK(pool->descriptor_count == count - 1);
    CHECK(tiles_data_area());

    /* Exhausted for larger classes: null, and the pool stays consistent. */
    CHECK(alloc(65) == nullptr);
    CHECK(free_bytes() == 64 + slack && tiles_data_area());
    CHECK(alloc(64) == last + 96);
    CHECK(alloc(32) == nullptr);
}

void full_table()
{
    char *start = fresh_pool();
    char *blocks[POOL_DESCRIPTORS];
    /* 511 small blocks plus the free remainder fill the table. */
    for (int i = 0; i < POOL_DESCRIPTORS - 1; i++)
        blocks[i] = alloc(32);
    CHECK(pool->descriptor_count == POOL_DESCRIPTORS);
    CHECK(blocks[0] == start && blocks[510] == start + 510 * 32);

    /* A full table cannot split the remainder: null after two passes, nothing lost. */
    Size before = free_bytes();
    CHECK(alloc(32) == nullptr);
    CHECK(free_bytes() == before && tiles_data_area());

    /* Two freed neighbours: an exact fit of 32 works even with the table full ... */
    CHECK(pool_free(pool, blocks[10]) && pool_free(pool, blocks[11]));
    CHECK(alloc(32) == blocks[10]);
    CHECK(pool_free(pool, blocks[10]));
    /* ... and a 64-byte request merges them after the first pass fails. */
    char *merged = alloc(64);
    CHECK(merged == blocks[10]);
    CHECK(pool->descriptor_count < POOL_DESCRIPTORS);
    CHECK(tiles_data_area());

    /* With descriptors freed by the merge, splitting works again. */
    CHECK(alloc(32) != nullptr);
}

void exhaustion_and_reuse()
{
    fresh_pool();
    /* The data area is 30656 - 12304 bytes: a 12064 block fits once, not twice. */
    CHECK(POOL_BYTES - pool_header_size(POOL_DESCRIPTORS) == 30656 - 12304);
    char *big = alloc(12064);
    CHECK(big != nullptr);
    CHECK(alloc(12064) == nullptr);
    CHECK(alloc(82688) == nullptr);

    /* Fragment the pool with small blocks, free them all: coalescing gives the space back. */
    char *small[100];
    for (int i = 0; i < 100; i++)
        small[i] = alloc(i % 2 ? 32 : 64);
    CHECK(pool_free(pool, big));
    for (int i = 0; i < 100; i++)
        CHECK(pool_free(pool, small[i]));
    CHECK(alloc(12064) != nullptr);
    CHECK(tiles_data_area());
}

void foreign_addresses()
{
    char *start = fresh_pool();
    char *a = alloc(32);
    CHECK(!pool_free(pool, nullptr));
    CHECK(!pool_free(pool, a + 1));
    CHECK(!pool_free(pool, start + 40000));
    /* A double free finds the same descriptor again and is not detected. */
    CHECK(pool_free(pool, a) && pool_free(pool, a));
}

/* A larger pool: proportionally more descriptors, a carved table outside the size classes,
 * room for blocks the default pool never has, and the usage figures. */
void larger_pool()
{
    constexpr Size BYTES = 32 * DEFAULT_POOL_SIZE;
    alignas(16) static char big[BYTES];
    pool_header *p = pool_create(big, BYTES);
    CHECK(p->descriptor_capacity == 32 * POOL_DESCRIPTORS);

    Size data = BYTES - pool_header_size(p->descriptor_capacity);
    char *table = pool_carve(p, 100001);
    CHECK(table != nullptr && table + 100008 == pool_data_area(p) + data);

    char *a = pool_alloc(p, size_class(8176));
    char *b = pool_alloc(p, size_class(8176));
    CHECK(a != nullptr && b != nullptr && b == a + 12064);
    CHECK(table >= b + 12064);

    static block_descriptor scratch[32 * POOL_DESCRIPTORS];
    Size free_bytes, largest;
    pool_usage(p, scratch, &free_bytes, &largest);
    CHECK(free_bytes == data - 100008 - 2 * 12064 && largest == free_bytes);
    CHECK(pool_free(p, a));
    pool_usage(p, scratch, &free_bytes, &largest);
    CHECK(free_bytes == data - 100008 - 12064 && largest == free_bytes - 12064);
    /* Carving is only for a pool that has served no block. */
    CHECK(pool_carve(p, 64) == nullptr);
}

} // namespace

int main()
{
    size_classes();
    exact_fit_before_best_fit();
    coalescing();
    full_table();
    exhaustion_and_reuse();
    foreign_addresses();
    larger_pool();
    if (failures > 0)
    {
        printf("pool: %d checks failed\n", failures);
        return 1;
    }
    printf("pool: all checks passed\n");
    return 0;
}
