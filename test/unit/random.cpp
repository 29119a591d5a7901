/*
 * DBMS_RANDOM's generator, exercised without a server: a seed gives the numbers that the C
 * library's srand/rand give for it, the unseeded generator starts where the library's does, and
 * nothing the rest of the process does with the library's own generator moves it.  Built and
 * run by test/unit/random.
 */
#include <cstdio>
#include <cstdlib>

#define ZARVIK_RANDOM_STANDALONE
#include "../../src/random.cpp"

namespace {

int failures = 0;

constexpr int DRAWS = 2000;

/* The library's own sequence for a seed, cut to 15 bits the way the module cuts its draws. */
void library_sequence(unsigned seed, int *out)
{
    srand(seed);
    for (int i = 0; i < DRAWS; i++)
        out[i] = rand() >> 16;
}

/* Compares DRAWS module draws with expected; other_use runs between draws (may be null). */
void check_sequence(const char *label, const int *expected, void (*other_use)(int))
{
    for (int i = 0; i < DRAWS; i++)
    {
        if (other_use != nullptr)
            other_use(i);
        int got = draw();
        if (got != expected[i])
        {
            printf("%s: draw %d is %d, expected %d\n", label, i, got, expected[i]);
            failures++;
            return;
        }
    }
}

/* What a server or another library in the process might do with the shared generator. */
void busy_neighbour(int i)
{
    if (i % 7 == 0)
        srand(i);
    if (i % 3 == 0)
        (void) random();
    (void) rand();
}

} // namespace

int main()
{
    static int expected[DRAWS];

    /* Unseeded: the library's default sequence, which is seed 1's. */
    library_sequence(1, expected);
    srand(99); /* the shared state is elsewhere by now */
    check_sequence("unseeded", expected, nullptr);

    /* Seeds, among them 0 and the largest (-1 as an int4 argument), with and without neighbours. */
    const unsigned seeds[] = {42, 43, 0, 1, 0xFFFFFFFFu, 2147483648u};
    for (unsigned seed : seeds)
    {
        char label[64];

        library_sequence(seed, expected);
        seed_generator(seed);
        snprintf(label, sizeof label, "seed %u", seed);
        check_sequence(label, expected, nullptr);

        seed_generator(seed);
        snprintf(label, sizeof label, "seed %u with other users of rand()", seed);
        check_sequence(label, expected, busy_neighbour);
    }

    /* The values users saw before: seed 42 starts 1096, 10812, 22630 (value() 0.033447265625). */
    seed_generator(42);
    const int known[] = {1096, 10812, 22630};
    for (int k : known)
    {
        int got = draw();
        if (got != k)
        {
            printf("seed 42: drew %d, expected %d\n", got, k);
            failures++;
        }
    }

    if (failures != 0)
        return 1;
    printf("random: all checks passed\n");
    return 0;
}
