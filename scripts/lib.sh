# Shared by scripts/try, scripts/test and the benchmarks: packages, build, throwaway clusters.
# Source it; it defines functions and sets nothing else but the variables documented below.
#
#   PG_CONFIG   the server to build against and run (default: Debian's PostgreSQL 15)
#   PGBIN       that server's bindir (set by zk_find_server)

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
    stamp="$PG_CONFIG $("$PG_CONFIG" --version) werror=$werror"
    if [ "$(cat "$ZK_ROOT/.built-for" 2>/dev/null)" != "$stamp" ]; then
        make -C "$ZK_ROOT" -s clean PG_CONFIG="$PG_CONFIG" >/dev/null 2>&1
        echo "$stamp" >"$ZK_ROOT/.built-for"
    fi
    [ "$werror" = 1 ] && make_args+=("$(zk_werror_cxx)")
    make -C "$ZK_ROOT" -s -j"$jobs" PG_CONFIG="$PG_CONFIG" "${make_args[@]}" >/dev/null ||
        zk_die "build failed"
    # The library is not linked with the C++ runtime: nothing may need it.
    if nm -D --undefined-only "$ZK_ROOT/zarvik.so" | grep -v '@GLIBC' | grep -E ' (_Znw|_Zna|_ZdlPv|_ZSt|_ZNSt|__cxa_|__gxx_)'; then
        zk_die "zarvik.so needs the C++ runtime (symbols above)"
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
    zk_as_server_user "$PGBIN/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 start >/dev/null \
        || { cat "$dir/server.log" >&2; zk_die "server did not start"; }
    export PGHOST=$dir PGUSER=postgres PGDATABASE=postgres
    PGPORT=$(sed -n "s/^port = //p" "$dir/data/postgresql.conf" | tail -n 1)
    export PGPORT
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
