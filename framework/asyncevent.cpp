#include "framework/asyncevent.h"

c_IAsyncEventSource* bb_asyncevent__current = nullptr;
c_Stack* bb_asyncevent__sources = nullptr;

c_Stack::c_Stack() {}

c_Stack* c_Stack::m_new() {
    m_data = Array<c_IAsyncEventSource*>();
    m_length = 0;
    return this;
}

c_Stack* c_Stack::m_new2(Array<c_IAsyncEventSource*> data) {
    gc_assign(m_data, Array<c_IAsyncEventSource*>(data.Data(), data.Length()));
    m_length = m_data.Length();
    return this;
}

int c_Stack::p_Length() {
    return m_length;
}

c_IAsyncEventSource* c_Stack::p_Get(int index) {
    return m_data[index];
}

void c_Stack::mark() {
    Object::mark();
    gc_mark_q(m_data);
}

int bb_asyncevent_UpdateAsyncEvents() {
    // A source that calls the pump again from its own update gets nothing.
    if (bb_asyncevent__current || !bb_asyncevent__sources) return 0;
    int i = 0;
    while (i < bb_asyncevent__sources->p_Length()) {
        gc_assign(bb_asyncevent__current, bb_asyncevent__sources->p_Get(i));
        bb_asyncevent__current->p_UpdateAsyncEvents();
        // A source that cleared the current pointer removed itself; the next
        // one now sits at the same index.
        if (bb_asyncevent__current) i += 1;
    }
    gc_assign(bb_asyncevent__current, static_cast<c_IAsyncEventSource*>(nullptr));
    return 0;
}
