# Shared by the benchmarks: one throwaway cluster per run, one timer, one output format.
# Source it after setting nothing; it defines functions only.
#
#   zb_start [setting=value ...]   build, install, start a cluster (no JIT, no parallel workers,
#                                  plus the given settings), create the database zarvik_bench
#                                  with the extension; PG* variables then point at it
#   zb_sql [psql args]             psql on that database, quiet, stopping at the first error
#   zb_compare NAME OURS THEIRS [RUNS]
#                                  times two queries in one warmed session, interleaved
#                                  (ours, theirs, ours, ...), the best of at least RUNS
#                                  (default 9, at least 7) rounds each, and prints the
#                                  comparison line.  Rounds go on (up to 3 x RUNS) until five
#                                  in a row bring neither side a new best, so that a burst of
#                                  load on a shared machine does not set the figure
#   zb_line NAME OURS_MS THEIRS_MS print "NAME: ours X ms, theirs Y ms, ratio R" (four significant
#                                  digits, so that microsecond lines compare too)
#   zb_mb NAME MB                  print "NAME: N MB"
#   zb_pin PID CPU                 bind a server process (a measured backend) to one CPU
#   zb_placements                  the placements to measure, one a line: "1cpu A A" (both
#                                  backends on CPU A) and "2cpus A B" (on two CPUs); call it
#                                  once and keep its output (choosing the CPUs takes a second)
#
# The environment chooses where a bench runs: ZB_DIR the directory the cluster goes under
# (default /tmp), ZB_PORT its port (default: a random free one), ZB_CPUS two CPUs "A,B" for the
# measured backends (default: the two that were idle longest in one second before the first
# use).  A wake-up from one CPU to another costs far more than one on the same CPU, so a line
# that depends on it is printed once for each placement, each with its CPUs pinned, instead of
# leaving it to the scheduler.
#
# Every comparison line starts with its name and ends in "ratio R", R = our time / theirs.

. "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib.sh"

ZB_DB=zarvik_bench

zb_start() {
    zk_install_packages
    zk_find_server
    zk_build_install
    mkdir -p "${ZB_DIR:-/tmp}"
    ZB_WORK=$(mktemp -d "${ZB_DIR:-/tmp}/zarvik-bench.XXXXXX")
    chmod 755 "$ZB_WORK"
    trap 'zk_cluster_stop "$ZB_WORK/cluster"; rm -rf "$ZB_WORK"' EXIT
    local port=()
    [ -n "${ZB_PORT:-}" ] && port=("port = $ZB_PORT")
    zk_cluster_start "$ZB_WORK/cluster" "jit = off" "max_parallel_workers_per_gather = 0" "$@" \
        "${port[@]}"
    "$PGBIN/psql" -X -q -v ON_ERROR_STOP=1 -d postgres \
        -c "CREATE DATABASE $ZB_DB ENCODING 'UTF8' TEMPLATE template0" || zk_die "createdb failed"
    export PGDATABASE=$ZB_DB
    zb_sql -c "SET client_min_messages = warning" -c "CREATE EXTENSION zarvik" \
        || zk_die "CREATE EXTENSION failed"
}

zb_sql() { "$PGBIN/psql" -X -q -v ON_ERROR_STOP=1 "$@"; }

zb_line() {
    awk -v n="$1" -v a="$2" -v b="$3" \
        'BEGIN { printf "%s: ours %.4g ms, theirs %.4g ms, ratio %.2f\n", n, a, b, a / b }'
}

zb_mb() { printf '%s: %s MB\n' "$1" "$2"; }

# The CPUs this shell may run on, one a line.
zb_allowed_cpus() {
    local list cpu lo hi
    list=$(taskset -pc $$ | sed 's/.*: //')
    for cpu in ${list//,/ }; do
        lo=${cpu%-*}; hi=${cpu#*-}
        seq "$lo" "$hi"
    done
}

# The two CPUs (of those allowed) that were idle longest over one second: on a shared machine
# the measured backends then compete least with others.  The choice is made once per bench.
zb_idle_cpus() {
    [ -n "${ZB_IDLE_CPUS:-}" ] && { echo "$ZB_IDLE_CPUS"; return; }
    local allowed before after
    allowed=" $(zb_allowed_cpus | tr '\n' ' ')"
    before=$(grep '^cpu[0-9]' /proc/stat)
    sleep 1
    after=$(grep '^cpu[0-9]' /proc/stat)
    ZB_IDLE_CPUS=$(awk -v allowed="$allowed" '
        NR == FNR { idle[$1] = $5; next }
        { cpu = substr($1, 4); if (index(allowed, " " cpu " ")) print $5 - idle[$1], cpu }' \
        <(echo "$before") <(echo "$after") | sort -rn | head -n 2 | awk '{ print $2 }' | sort -n)
    export ZB_IDLE_CPUS
    echo "$ZB_IDLE_CPUS"
}

zb_placements() {
    local a="" b=""
    if [ -n "${ZB_CPUS:-}" ]; then
        a=${ZB_CPUS%,*}; b=${ZB_CPUS#*,}
    else
        local idle
        idle=$(zb_idle_cpus)
        a=${idle%%$'\n'*}; b=${idle##*$'\n'}
    fi
    [ -n "$a" ] && [ -n "$b" ] || zk_die "need two CPUs (ZB_CPUS=A,B)"
    echo "1cpu $a $a"
    echo "2cpus $a $b"
}

zb_pin() {
    zk_as_server_user taskset -pc "$2" "$1" >/dev/null || zk_die "cannot pin process $1 to CPU $2"
}

zb_compare() {
    local name=$1 ours=$2 theirs=$3 runs=${4:-9} times
    [ "$runs" -ge 7 ] || runs=7
    times=$(zb_sql -A -t -v ours="$ours" -v theirs="$theirs" -v runs="$runs" <<'SQL'
-- Both queries run once to warm buffers and caches, then alternate; the best of each counts.
-- A round "improves" when either side beats its best by more than 0.5 %.
CREATE FUNCTION pg_temp.zb_best(ours text, theirs text, runs int, OUT a float8, OUT b float8)
LANGUAGE plpgsql AS $$
DECLARE
    t0 timestamptz;
    ta float8;
    tb float8;
    rounds int := 0;
    quiet int := 0;
BEGIN
    EXECUTE ours;
    EXECUTE theirs;
    LOOP
        rounds := rounds + 1;
        t0 := clock_timestamp();
        EXECUTE ours;
        ta := extract(epoch FROM clock_timestamp() - t0) * 1000;
        t0 := clock_timestamp();
        EXECUTE theirs;
        tb := extract(epoch FROM clock_timestamp() - t0) * 1000;
        IF a IS NULL OR ta < a * 0.995 OR tb < b * 0.995 THEN
            quiet := 0;
        ELSE
            quiet := quiet + 1;
        END IF;
        a := least(a, ta);
        b := least(b, tb);
        EXIT WHEN rounds >= runs AND (quiet >= 5 OR rounds >= 3 * runs);
    END LOOP;
END $$;
SELECT a || ' ' || b FROM pg_temp.zb_best(:'ours', :'theirs', :runs);
SQL
) || zk_die "$name: timing failed"
    # shellcheck disable=SC2086
    zb_line "$name" $times
}
