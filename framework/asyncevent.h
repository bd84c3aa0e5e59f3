// Asynchronous event pump: sources that want a call once per update.
#pragma once

#include "runtime/runtime.h"

// A source of asynchronous events; the pump calls it once per update.
class c_IAsyncEventSource : public virtual gc_interface {
public:
    virtual void p_UpdateAsyncEvents() = 0;
};

// Stack of event sources.
class c_Stack : public Object {
public:
    Array<c_IAsyncEventSource*> m_data;
    int m_length = 0;

    c_Stack();
    c_Stack* m_new();
    c_Stack* m_new2(Array<c_IAsyncEventSource*> data);
    virtual int p_Length();
    virtual c_IAsyncEventSource* p_Get(int index);
    void mark() override;
};

extern c_IAsyncEventSource* bb_asyncevent__current;
extern c_Stack* bb_asyncevent__sources;

int bb_asyncevent_UpdateAsyncEvents();
