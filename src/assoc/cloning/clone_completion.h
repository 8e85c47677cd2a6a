#pragma once

class KvDbAssocNetCloneCtx;

// When the host has translated the clones' ids: makes the cloned actions work among the cloned objects.
void completeClone(KvDbAssocNetCloneCtx& context);
// When it gives up instead.
void cancelClone(KvDbAssocNetCloneCtx& context);
