/*
 * Bookkeeping of the shared block pool, exercised without a server: size classes, exact fit
 * before best fit, splitting, coalescing only when nothing fits or the table is full, the '#'
 * fill of freed blocks, and exhaustion; that the default pool places every block where the
 * original table scan placed it (against a model of that scan, over long random runs); and that
 * a large pool merges at once and gives all its space back.  Built and run by test/unit/pool.
 */
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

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

/* The blocks tile the data area exactly and both trees are in order. */
bool tiles_data_area(pool_header *p = nullptr, Size bytes = POOL_BYTES, char *start = region)
{
    if (p == nullptr)
        p = pool;
    Size total = 0;
    for (int i = 0; i < p->descriptor_count; i++)
        total += pool_block_size(p->descriptors[i]);
    return pool_consistent(p) && pool_data_area(p) + total == start + bytes;
}

Size free_bytes()
{
    Size total = 0;
    for (int i = 0; i < pool->descriptor_count; i++)
        if (pool_block_is_free(pool->descriptors[i]))
            total += pool_block_size(pool->descriptors[i]);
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
    CHECK(p->descriptor_capacity == static_cast<int>(BYTES / POOL_BYTES_PER_DESCRIPTOR) / 2 * 2);

    Size data = BYTES - pool_header_size(p->descriptor_capacity);
    char *table = pool_carve(p, 100001);
    CHECK(table != nullptr && table + 100008 == pool_data_area(p) + data);

    char *a = pool_alloc(p, size_class(8176));
    char *b = pool_alloc(p, size_class(8176));
    CHECK(a != nullptr && b != nullptr && b == a + 12064);
    CHECK(table >= b + 12064);

    Size free_bytes, largest;
    pool_usage(p, &free_bytes, &largest);
    CHECK(free_bytes == data - 100008 - 2 * 12064 && largest == free_bytes);
    CHECK(pool_free(p, a));
    pool_usage(p, &free_bytes, &largest);
    CHECK(free_bytes == data - 100008 - 12064 && largest == free_bytes - 12064);
    /* Carving is only for a pool that has served no block. */
    CHECK(pool_carve(p, 64) == nullptr);
    CHECK(tiles_data_area(p, BYTES - 100008, big));
}

/*
 * The original placement: a linear scan of the descriptor table in table order, the first exact
 * fit or else the first of the smallest larger blocks, a split appending its rest, and a merge
 * pass (sort by address, join free neighbours) when nothing fits or the table is full.
 */
struct model
{
    struct entry
    {
        Size size;
        Size offset;
        bool is_free;
    };
    entry table[POOL_DESCRIPTORS];
    int count;
    Size bound;

    void reset(Size data, Size pool_bytes)
    {
        table[0] = {data, 0, true};
        count = 1;
        bound = pool_bytes;
    }

    long place(Size r)
    {
        int best = -1;
        Size best_size = bound;
        for (int i = 0; i < count; i++)
        {
            entry &d = table[i];
            if (!d.is_free)
                continue;
            if (d.size == r)
            {
                d.is_free = false;
                return static_cast<long>(d.offset);
            }
            if (d.size > r && d.size < best_size)
            {
                best = i;
                best_size = d.size;
            }
        }
        if (best < 0 || count == POOL_DESCRIPTORS)
            return -1;
        entry &b = table[best];
        table[count++] = {b.size - r, b.offset + r, true};
        b.size = r;
        b.is_free = false;
        return static_cast<long>(b.offset);
    }

    long alloc(Size r)
    {
        long at = place(r);
        if (at >= 0)
            return at;
        std::sort(table, table + count, [](const entry &a, const entry &b) { return a.offset < b.offset; });
        int kept = 0;
        for (int i = 0; i < count; i++)
        {
            if (kept > 0 && table[i].is_free && table[kept - 1].is_free)
                table[kept - 1].size += table[i].size;
            else
                table[kept++] = table[i];
        }
        count = kept;
        return place(r);
    }

    void release(Size offset)
    {
        for (int i = 0; i < count; i++)
            if (table[i].offset == offset)
            {
                table[i].is_free = true;
                return;
            }
    }
};

/* Random runs of allocations (mostly small, now and then large) and frees of random live blocks
 * on the default pool: every result is the model's, and the pool stays consistent. */
void same_placement_as_table_scan()
{
    static model m;
    std::mt19937 random(20270101);
    for (int run = 0; run < 40; run++)
    {
        char *start = fresh_pool();
        m.reset(POOL_BYTES - pool_header_size(POOL_DESCRIPTORS), POOL_BYTES);
        char *live[4096];
        int live_count = 0;
        int mismatches = 0;
        for (int step = 0; step < 20000; step++)
        {
            bool allocate = live_count == 0 || random() % 100 < (run % 2 ? 55u : 70u);
            if (allocate && live_count < 4096)
            {
                unsigned pick = random() % 100;
                int cls = pick < 60 ? random() % 3 : pick < 95 ? random() % 8 : random() % 12;
                Size request = a_size[cls] - random() % 8;
                char *got = alloc(request);
                long expected = m.alloc(size_class(request));
                if ((got == nullptr) != (expected < 0) ||
                    (got != nullptr && got - start != expected))
                    mismatches++;
                if (got != nullptr)
                    live[live_count++] = got;
            }
            else
            {
                int k = static_cast<int>(random() % live_count);
                CHECK(pool_free(pool, live[k]));
                m.release(static_cast<Size>(live[k] - start));
                live[k] = live[--live_count];
            }
            if (step % 997 == 0 && !tiles_data_area())
                mismatches++;
        }
        CHECK(mismatches == 0);
        CHECK(pool->descriptor_count == m.count);
    }
}

/*
 * A pool of the largest region: 380,000 small messages with their queue nodes, each freed
 * block merged with its free neighbours at once (but for the few on the quick lists), so that
 * emptying it gives back one block of the whole data area; a freed block is found again by
 * address after many merges.
 */
void large_pool_merges_at_once()
{
    constexpr Size BYTES = 64 * 1024 * 1024 - REGION_HEADER_RESERVE;
    static char *big = static_cast<char *>(aligned_alloc(16, BYTES));
    pool_header *p = pool_create(big, BYTES);
    Size data = BYTES - pool_header_size(p->descriptor_capacity);
    CHECK(pool_header_size(p->descriptor_capacity) <= BYTES * 31 / 100);

    constexpr int MESSAGES = 380000;
    static char *blocks[2 * MESSAGES];
    for (int i = 0; i < 2 * MESSAGES; i++)
        blocks[i] = pool_alloc(p, i % 2 ? 32 : 64);
    bool all = true;
    for (int i = 0; i < 2 * MESSAGES; i++)
        all = all && blocks[i] != nullptr;
    CHECK(all);
    CHECK(pool_block_count(p) == 2 * MESSAGES + 1);
    CHECK(tiles_data_area(p, BYTES, big));

    /* Free every other message first (no neighbours free), then the rest in a shuffled order. */
    std::mt19937 random(380000);
    for (int i = 0; i < 2 * MESSAGES; i += 4)
        all = pool_free(p, blocks[i]) && all;
    CHECK(pool_block_count(p) == 2 * MESSAGES + 1);
    std::vector<int> rest;
    for (int i = 0; i < 2 * MESSAGES; i++)
        if (i % 4 != 0)
            rest.push_back(i);
    std::shuffle(rest.begin(), rest.end(), random);
    for (size_t k = 0; k < rest.size(); k++)
    {
        all = pool_free(p, blocks[rest[k]]) && all;
        if (k == rest.size() / 2)
            CHECK(tiles_data_area(p, BYTES, big));
    }
    CHECK(all);
    /* The last blocks freed of each class wait on its quick list, counted as free. */
    Size free_bytes, largest;
    pool_usage(p, &free_bytes, &largest);
    CHECK(free_bytes == data && pool_block_count(p) <= static_cast<int>(1 + 2 * (POOL_QUICK_BYTES / 32 + POOL_QUICK_BYTES / 64)));
    CHECK(tiles_data_area(p, BYTES, big));
    /* A request of the class takes a quick-listed block; merging them gives one block. */
    char *again = pool_alloc(p, 64);
    CHECK(again != nullptr && pool_free(p, again));
    pool_drain(p);
    CHECK(pool_block_count(p) == 1);
    pool_usage(p, &free_bytes, &largest);
    CHECK(free_bytes == data && largest == data);
    /* Merged away: no block starts there any more. */
    CHECK(!pool_free(p, blocks[1]));
    CHECK(pool_alloc(p, 82688) == pool_data_area(p));
    CHECK(tiles_data_area(p, BYTES, big));
    free(big);
}

/* A merging pool that is full: freed blocks wait on their quick lists, and a request the tree
 * cannot serve merges them first (two 32-byte neighbours serve a 64-byte request). */
void quick_lists_merge_when_needed()
{
    constexpr Size BYTES = 2 * DEFAULT_POOL_SIZE;
    alignas(16) static char small[BYTES];
    pool_header *p = pool_create(small, BYTES);
    static char *blocks[4096];
    int n = 0;
    while (n < 4096 && (blocks[n] = pool_alloc(p, 32)) != nullptr)
        n++;
    CHECK(n > 100 && n < 4096 && pool_alloc(p, 64) == nullptr);
    CHECK(pool_free(p, blocks[10]) && pool_free(p, blocks[11]));
    CHECK(pool_alloc(p, 64) == blocks[10]);
    CHECK(pool_free(p, blocks[20]));
    CHECK(pool_alloc(p, 32) == blocks[20]);
    CHECK(tiles_data_area(p, BYTES, small));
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
    same_placement_as_table_scan();
    large_pool_merges_at_once();
    quick_lists_merge_when_needed();
    if (failures > 0)
    {
        printf("pool: %d checks failed\n", failures);
        return 1;
    }
    printf("pool: all checks passed\n");
    return 0;
}
