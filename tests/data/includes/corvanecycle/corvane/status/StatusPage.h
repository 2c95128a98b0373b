/*
 * Declares an empty class, guarded so repeated includes do not redefine it.
 */
#pragma once
class StatusPage {};
