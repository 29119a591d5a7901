/*
 * application_info.h: what a session says about itself (application_info.cpp): module, action
 * and client info (DBMS_APPLICATION_INFO) and the client identifier (DBMS_SESSION), read back by
 * SYS_CONTEXT.  The values are session state, not transactional, and are also published in a
 * small shared array, one slot per backend, when the library is preloaded.
 */
#ifndef ZARVIK_APPLICATION_INFO_H
#define ZARVIK_APPLICATION_INFO_H

#include "zarvik.h"

enum class session_field
{
    MODULE,
    ACTION,
    CLIENT_INFO,
    CLIENT_IDENTIFIER,
    FIELDS
};

/* Longest value of each field in bytes, as Oracle keeps them; longer values are truncated. */
constexpr int MODULE_MAX_BYTES = 48;
constexpr int ACTION_MAX_BYTES = 32;
constexpr int CLIENT_INFO_MAX_BYTES = 64;
constexpr int CLIENT_IDENTIFIER_MAX_BYTES = 64;

/* From _PG_init: the setting zarvik.application_info_to_application_name and, when preloaded,
 * the shared array's memory. */
void application_info_init();

/* Sets one field (nullptr or empty: unset), truncated at a character boundary, and publishes it. */
void session_info_set(session_field field, const char *value, int length);

/* One field of this session, nullptr when unset.  Points at session memory: copy it. */
const char *session_info_get(session_field field);

#endif /* ZARVIK_APPLICATION_INFO_H */
