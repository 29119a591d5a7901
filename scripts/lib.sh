# Shared by scripts/try, scripts/test and the benchmarks: packages, build, throwaway clusters.
# Source it; it defines functions and sets nothing else but the variables documented below.
#
#   PG_CONFIG   the server to build against and run (default: Debian's PostgreSQL 15)
#   PGBIN       that server's bindir (set by zk_find_server)
#   ZK_SANITIZE 1: build the module with AddressSanitizer and UndefinedBehaviorSanitizer and run
#               every server started here with the sanitizer runtime preloaded (zk_sanitize)

ZK_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
ZK_PACKAGES="postgresql-15 postgresql-server-dev-15 libkrb5-dev flex bison make g++"

zk_log() { printf '==> %s\n' "$*" >&2; }
zk_die() { printf 'error: %s\n' "$*" >&2; exit 1; }

# Runs a command as root: directly when we are root, through sudo otherwise.
zk_as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs the Debian packages the build and the tests need, only when something is missing.
zk_install_packages() {
    local missing=() p
    for p in $ZK_PACKAGES; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    zk_log "installing ${missing[*]}"
    zk_as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq >/dev/null
    zk_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" >/dev/null || zk_die "could not install ${missing[*]}"
}

zk_find_server() {
    : "${PG_CONFIG:=/usr/lib/postgresql/15/bin/pg_config}"
    [ -x "$PG_CONFIG" ] || PG_CONFIG=$(command -v pg_config) || zk_die "no pg_config found"
    export PG_CONFIG
    PGBIN=$("$PG_CONFIG" --bindir)
    ZK_PGXS_DIR=$(dirname "$("$PG_CONFIG" --pgxs)")/..
}

# The server's major version number (13, 15, ...).
zk_server_major() {
    "$PG_CONFIG" --version | sed -E 's/^[^0-9]*([0-9]+).*/\1/'
}

# The make argument that makes warnings errors: the server's own C++ compiler command (from its
# PGXS Makefile.global) with -Werror.
zk_werror_cxx() {
    local cxx
    cxx=$(sed -n 's/^CXX = //p' "$(dirname "$("$PG_CONFIG" --pgxs)")/../Makefile.global")
    echo "CXX=${cxx:-g++} -Werror"
}

# Builds and installs the extension into the server PG_CONFIG names.  Objects built for another
# server are thrown away first (the build is in the tree; .built-for names the server it was
# made for).  Warnings are errors on 15, the CI server, or wherever ZK_WERROR=1.
zk_build_install() {
    local jobs stamp werror make_args=()
    jobs=$(nproc 2>/dev/null || echo 2)
    werror=${ZK_WERROR:-$([ "$(zk_server_major)" = 15 ] && echo 1 || echo 0)}
    stamp="$PG_CONFIG $("$PG_CONFIG" --version) werror=$werror sanitize=${ZK_SANITIZE:-0}"
    zk_sanitize
    if [ "$(cat "$ZK_ROOT/.built-for" 2>/dev/null)" != "$stamp" ]; then
        make -C "$ZK_ROOT" -s clean PG_CONFIG="$PG_CONFIG" >/dev/null 2>&1
        echo "$stamp" >"$ZK_ROOT/.built-for"
    fi
    [ "$werror" = 1 ] && make_args+=("$(zk_werror_cxx)")
    make -C "$ZK_ROOT" -s -j"$jobs" PG_CONFIG="$PG_CONFIG" "${make_args[@]}" "${ZK_SANITIZE_MAKE[@]}" \
        >/dev/null || zk_die "build failed"
    # The library is not linked with the C++ runtime: nothing may need it, neither a symbol nor
    # a library of its own.  A sanitizer build needs the sanitizer runtimes (__asan_*, __ubsan_*
    # symbols; libasan and libubsan, which bring the C++ runtime for their own use) and no more.
    if nm -D --undefined-only "$ZK_ROOT/zarvik.so" | grep -v '@GLIBC' | grep -E ' (_Znw|_Zna|_ZdlPv|_ZSt|_ZNSt|__cxa_|__gxx_)'; then
        zk_die "zarvik.so needs the C++ runtime (symbols above)"
    fi
    if readelf -d "$ZK_ROOT/zarvik.so" | grep -E 'NEEDED.*\[lib(stdc\+\+|c\+\+|supc\+\+)'; then
        zk_die "zarvik.so is linked with the C++ runtime (libraries above)"
    fi
    if [ -w "$("$PG_CONFIG" --pkglibdir)" ] && [ -w "$("$PG_CONFIG" --sharedir)/extension" ]; then
        make -C "$ZK_ROOT" -s install PG_CONFIG="$PG_CONFIG" >/dev/null || zk_die "install failed"
    else
        zk_as_root make -C "$ZK_ROOT" -s install PG_CONFIG="$PG_CONFIG" >/dev/null || zk_die "install failed"
    fi
}

# The server refuses to run as root: as root, clusters belong to the postgres account.
zk_server_user() {
    if [ "$(id -u)" -eq 0 ]; then echo postgres; else id -un; fi
}

zk_as_server_user() {
    if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

# zk_cluster_start DIR [setting=value ...]
# Creates and starts a throwaway cluster under DIR, listening only on a socket in DIR.
# Sets PGHOST, PGPORT, PGUSER and PGDATABASE for it.
zk_cluster_start() {
    local dir=$1; shift
    mkdir -p "$dir"
    [ "$(id -u)" -eq 0 ] && chown postgres: "$dir"
    zk_as_server_user "$PGBIN/initdb" -D "$dir/data" -U postgres -A trust -E UTF8 --locale=C \
        >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; zk_die "initdb failed"; }
    {
        echo "listen_addresses = ''"
        echo "unix_socket_directories = '$dir'"
        echo "port = $((20000 + RANDOM % 30000))"
        echo "max_connections = 320"
        echo "fsync = off"
        echo "timezone = 'UTC'"
        echo "lc_messages = 'C'"
        local kv
        for kv in "$@"; do echo "$kv"; done
    } | zk_as_server_user tee -a "$dir/data/postgresql.conf" >/dev/null
    zk_sanitize
    zk_as_server_user env "${ZK_SERVER_ENV[@]}" "$PGBIN/pg_ctl" -D "$dir/data" -l "$dir/server.log" \
        -w -t 120 start >/dev/null \
        || { cat "$dir/server.log" >&2; zk_die "server did not start"; }
    export PGHOST=$dir PGUSER=postgres PGDATABASE=postgres
    PGPORT=$(sed -n "s/^port = //p" "$dir/data/postgresql.conf" | tail -n 1)
    export PGPORT
}

# zk_cluster_crashes DIR: prints what the cluster's server log says about a crashed process (an
# assertion failure, a backend or worker terminated by a signal or an exception, a sanitizer
# report) and returns 0 when there is any.
zk_cluster_crashes() {
    grep -E -B 2 -A 12 'TRAP:|was terminated by (signal|exception)|ERROR: (Address|Leak)Sanitizer|runtime error:' \
        "$1/server.log" 2>/dev/null | head -n 80 | grep . >&2
}

zk_cluster_stop() {
    local dir=$1
    [ -d "$dir/data" ] && zk_as_server_user "$PGBIN/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1
    return 0
}

# zk_private_server DIR: a relocated copy of the installed server under DIR, so that a build
# can be installed and tested without touching the system's installation (several checkouts
# side by side).  Prints the copy's pg_config.
zk_private_server() {
    local dest=$1 src_lib src_share src_inc
    zk_find_server >/dev/null
    src_lib=$(dirname "$("$PG_CONFIG" --bindir)")
    src_share=$("$PG_CONFIG" --sharedir)
    src_inc=$(dirname "$(dirname "$("$PG_CONFIG" --includedir-server)")")
    if [ ! -x "$dest$src_lib/bin/pg_config" ]; then
        mkdir -p "$dest$(dirname "$src_lib")" "$dest$(dirname "$src_share")" "$dest$(dirname "$src_inc")"
        cp -a "$src_lib" "$dest$(dirname "$src_lib")/"
        cp -a "$src_share" "$dest$(dirname "$src_share")/"
        cp -a "$src_inc" "$dest$(dirname "$src_inc")/"
    fi
    # The message catalogs stay where they are: the copy finds them through a link, so that
    # suites can run the server under a translated lc_messages.
    local src_locale
    src_locale=$("$PG_CONFIG" --localedir 2>/dev/null) || src_locale=
    if [ -n "$src_locale" ] && [ -d "$src_locale" ] && [ ! -e "$dest$src_locale" ]; then
        mkdir -p "$dest$(dirname "$src_locale")"
        ln -s "$src_locale" "$dest$src_locale"
    fi
    echo "$dest$src_lib/bin/pg_config"
}

# zk_sanitize: with ZK_SANITIZE=1, the make arguments of a sanitizer build (ZK_SANITIZE_MAKE) and
# the environment of the servers started here (ZK_SERVER_ENV): the AddressSanitizer runtime
# preloaded (it must come before every other library; the module is built against it),
# sanitizer reports fatal, so that a report is a crashed backend the suites and the fuzz
# harness fail on, and the suppressions in test/sanitizer.  Both stay empty otherwise.
ZK_SANITIZE_MAKE=()
ZK_SERVER_ENV=()
zk_sanitize() {
    ZK_SANITIZE_MAKE=(); ZK_SERVER_ENV=()
    [ "${ZK_SANITIZE:-0}" = 1 ] || return 0
    local cxx flags="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all"
    local asan supp=$ZK_ROOT/test/sanitizer
    cxx=$(sed -n 's/^CXX = //p' "$(dirname "$("$PG_CONFIG" --pgxs)")/../Makefile.global")
    asan=$(readlink -f "$(${cxx:-g++} -print-file-name=libasan.so)")
    [ -f "$asan" ] || zk_die "no AddressSanitizer runtime for ${cxx:-g++} (package libasan8 or newer)"
    ZK_SANITIZE_MAKE=("PG_CXXFLAGS=$flags" "PG_LDFLAGS=$flags")
    # detect_leaks=0: the server frees memory by whole contexts and at process exit, which
    # LeakSanitizer would report as leaks of every backend.  allocator_may_return_null=1: an
    # allocation the machine cannot satisfy is the server's "out of memory" error, as without
    # the sanitizer, not an abort.
    ZK_SERVER_ENV=("LD_PRELOAD=$asan"
        "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:allocator_may_return_null=1:disable_coredump=1:suppressions=$supp/asan.supp"
        "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:abort_on_error=1:suppressions=$supp/ubsan.supp")
    # Some builds of the server cannot start with the runtime preloaded: Debian's packages link
    # GnuTLS (through LDAP), whose p11-kit deadlocks on a libc locale lock under it.
    if ! timeout 30 env "${ZK_SERVER_ENV[@]}" "$("$PG_CONFIG" --bindir)/postgres" -V >/dev/null 2>&1; then
        zk_die "$PG_CONFIG: this server does not run with the sanitizer runtime preloaded (Debian's packaged builds hang in p11-kit); use a build of ../shared/tools/pg-build.sh"
    fi
}