# zarvik: PGXS build of the extension library, its install script and its test suites.

EXTENSION = zarvik
EXTVERSION = 1.0
MODULE_big = zarvik

# One install-script fragment per module, concatenated in this order: the schemas and
# types come first because later fragments refer to them.
SQL_FRAGMENTS = extension varchar2 nvarchar2 others putline pipe alert file datefce plvdate \
	plvstr plvsubst conversion aggregate assert plunit random utility plvlex
SQL_PARTS = $(foreach f,$(SQL_FRAGMENTS),sql/$(f).sql)

# Generated sources (scanner, grammar) are listed by the modules that own them.
GENERATED_SRCS =
CXX_SRCS = $(sort $(wildcard src/*.cpp) $(GENERATED_SRCS))
OBJS = $(CXX_SRCS:.cpp=.o)

DATA_built = $(EXTENSION)--$(EXTVERSION).sql
EXTRA_CLEAN = $(GENERATED_SRCS)

# Regression suites: every file under test/sql, one suite per module.
REGRESS = $(sort $(basename $(notdir $(wildcard test/sql/*.sql))))
REGRESS_OPTS = --inputdir=test --outputdir=test/results --encoding=UTF8 --load-extension=$(EXTENSION)
ISOLATION = $(sort $(basename $(notdir $(wildcard test/specs/*.spec))))
ISOLATION_OPTS = --inputdir=test --outputdir=test/results-isolation --encoding=UTF8 --load-extension=$(EXTENSION)

PG_CONFIG ?= pg_config
PGXS := $(shell $(PG_CONFIG) --pgxs)

# The JIT bitcode of C++ sources would be compiled by clang without our language flags;
# the module gains nothing from inlining into JIT-compiled expressions, so it ships none.
override with_llvm = no

include $(PGXS)

override CXXFLAGS += -std=c++17 -fno-exceptions -fno-rtti -Wall -Wextra -Wno-register \
	-Wno-unused-parameter -Wno-missing-field-initializers
override CPPFLAGS := -I$(srcdir)/src $(CPPFLAGS)

$(EXTENSION)--$(EXTVERSION).sql: $(SQL_PARTS) Makefile
	cat $(SQL_PARTS) > $@

$(OBJS): src/zarvik.h src/compat.h
