// The error layer's test environment, shared with the error layer's own tests rather than copied.
#include "errortrap/errortrap_helpers.cpp"
